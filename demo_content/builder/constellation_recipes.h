// The constellation game's packages, made from one seeded recipe: each package an engine
// package whose first asset is a constellation template (stars with their neighbours and
// placeholders, a full picture, a name, a sound and a line template).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"

namespace demo_content {

class ConstellationRecipes {
 public:
  // The packages of a recipe's "constellations" record: `count`, `seed`, `keyPrefix`
  // (followed by the two-digit number), `version`; `sourceDir` holds the star and picture
  // animator controllers. Throws std::runtime_error for a bad record.
  static std::vector<PackageRecipe> Expand(const nlohmann::json& record,
                                           const std::string& sourceDir);
};

}  // namespace demo_content
