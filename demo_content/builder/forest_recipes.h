// The forest game's level packages, made from one seeded recipe: each an engine package
// whose first asset is a level template (background, leaves, the character, the items under
// "Spawn_points" and the level's sprite database), placed one screen above the level before.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"

namespace demo_content {

class ForestRecipes {
 public:
  // The packages of a recipe's "forestLevels" record: `seed`, `keyPrefix` (followed by the
  // two-digit level number), `version`, `items` (the item count of each level), `eyeLevel`
  // (the index of the level whose items are eyes in groups of eight frames, or -1),
  // `brokenKey` (optional: one more package whose level holds only two items).
  // Throws std::runtime_error for a bad record.
  static std::vector<PackageRecipe> Expand(const nlohmann::json& record,
                                           const std::string& sourceDir);
  // The frame count each level's items draw from (items + 2 pictures or eye groups).
  static int FrameCount(int items) { return items + 2; }
};

}  // namespace demo_content
