// Episode 2's packages for tests: built from their recipes into a content-server folder,
// the clip archive cut down to the folders a test plays (encoding all clips takes seconds).
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_content/builder/clip_archive.h"
#include "demo_content/builder/content_builder.h"
#include "engine/storage/files.h"

namespace ep02_test {

inline const std::filesystem::path kSourceRoot = std::filesystem::path(ZIBBO_SOURCE_ROOT);
inline constexpr const char* kClipsLd = "InteractiveEpisode02LdPackage";

// The recipe of that key, or none.
inline std::optional<demo_content::PackageRecipe> Recipe(const std::string& key) {
  auto recipes = demo_content::ContentBuilder::ReadRecipes((kSourceRoot / "demo_content").string());
  if (!recipes) return std::nullopt;
  for (auto& recipe : *recipes)
    if (recipe.key == key) return recipe;
  return std::nullopt;
}

// Builds the packages of these keys into `served` with their catalogue. The low-definition
// clip archive, when asked for, holds only `clipFolders`.
inline bool Serve(const std::string& served, const std::vector<std::string>& keys,
                  const std::vector<std::string>& clipFolders = {}) {
  std::vector<demo_content::PackageRecipe> built;
  for (const std::string& key : keys) {
    auto recipe = Recipe(key);
    if (!recipe) return false;
    if (recipe->clips) {
      auto& clips = recipe->clips->clips;
      clips.erase(std::remove_if(clips.begin(), clips.end(),
                                 [&](const demo_content::ArchiveClip& c) {
                                   return std::find(clipFolders.begin(), clipFolders.end(),
                                                    c.folder) == clipFolders.end();
                                 }),
                  clips.end());
    }
    if (!demo_content::ContentBuilder::BuildPackage(*recipe, served)) return false;
    built.push_back(*recipe);
  }
  return engine::Files::WriteText(served + "/" + demo_content::ContentBuilder::kCatalogueName,
                                  demo_content::ContentBuilder::CatalogueText(built));
}

// The clips of these folders written straight into the data folder's package cache, as the
// unpacked low-definition archive leaves them.
inline bool WriteClips(const std::string& dataDir, const std::vector<std::string>& folders) {
  auto recipe = Recipe(kClipsLd);
  if (!recipe || !recipe->clips) return false;
  demo_content::ClipArchiveSpec spec = *recipe->clips;
  spec.clips.clear();
  for (const auto& c : recipe->clips->clips)
    if (std::find(folders.begin(), folders.end(), c.folder) != folders.end())
      spec.clips.push_back(c);
  return demo_content::ClipArchive::WriteFolder(spec, dataDir + "/Bundles/" + kClipsLd);
}

}  // namespace ep02_test
