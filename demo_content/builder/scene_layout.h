// Scene layouts: a compact description of a scene template (objects with their place,
// placeholder picture, named animations, collider and sound) that the builder turns into
// the template, the scene's atlas strips and its sound clips, so positions are data.
// The format is described in demo_content/README.md.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"

namespace demo_content {

// The name of the atlas database object every layout template holds.
inline constexpr const char* kLayoutDatabaseObject = "SceneDatabase";

// Expands `layout` (read from `file`, for error lines) into the recipe: appends one strip
// per pictured object, one AudioClip asset per sound and the template asset. Throws
// std::runtime_error with the JSON path on a bad layout.
void ExpandSceneLayout(const nlohmann::json& layout, const std::string& file,
                       PackageRecipe& recipe);

// Fills the atlas page list of every database component that reads the package's
// "Database" and names no pages.
void BindAtlasPages(nlohmann::json& node, const std::vector<std::string>& pageNames);

}  // namespace demo_content
