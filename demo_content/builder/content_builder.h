// Turns the package recipes below <sources>/packages/ into a content-server folder: every
// package file and the catalogue "BundlesVersions.txt". The same sources always give the
// same bytes, so a package keeps its version until its recipe changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"
#include "engine/video/video_encoder.h"

namespace demo_content {

struct BuildOptions {
  std::string sourcesDir = "demo_content";  // holds packages/<folder>/recipe.json
  std::string outDir;                       // the content-server folder
  // When set, sprite-atlas recipes with a "resourceFolder" are also written loose below it
  // ("Database.xml" and the pages), as the app packs them in its resources.
  std::string resourcesDir;
  // When set, sprite streams are also written unpacked as <dir>/<key>/ with their version
  // file "info.txt": the folder a download leaves in the data folder's "Bundles".
  std::string unpackedDir;
  // Also build the recipes of faulty content ("broken" set), for the loaders' error tests.
  bool broken = false;
  // Also build the test-only recipes ("testOnly" set): content only the tests play.
  bool test = false;
};

class ContentBuilder {
 public:
  static constexpr const char* kCatalogueName = "BundlesVersions.txt";

  // Every recipe below sourcesDir/packages, in folder-name order. None when a recipe is
  // bad or two recipes share a key or a file name (each logged).
  static std::optional<std::vector<PackageRecipe>> ReadRecipes(const std::string& sourcesDir);

  // Writes the recipe's package file to outDir/<fileName>. With resourcesDir, an atlas
  // recipe that names a resource folder is also written loose there. False with an error log.
  static bool BuildPackage(const PackageRecipe& recipe, const std::string& outDir,
                           const std::string& resourcesDir = "");
  // Writes a sprite stream's folder files below `folder` (unpacked, no "content/").
  static bool WriteSpriteStreamFolder(const PackageRecipe& recipe, const std::string& folder);
  // The same for a clip archive: its clips in their folders.
  static bool WriteClipArchiveFolder(const PackageRecipe& recipe, const std::string& folder);

  // One row "key fileName version" per package, sorted by key, each ended by "\n".
  static std::string CatalogueText(const std::vector<PackageRecipe>& packages);

  // The intro clip the first scene plays, as the streaming-assets folder holds it:
  // <dir>/Intro/Zibbo_logo.mp4. Kept when it is already there (the same spec always gives
  // the same clip). False with an error log when it cannot be written.
  static constexpr const char* kIntroClip = "Intro/Zibbo_logo.mp4";
  static engine::TestClipSpec IntroClipSpec();
  static bool WriteStreamingAssets(const std::string& dir);

  // The whole build. Video recipes are left out of the folder and the catalogue, with a
  // message, when this build has no video encoder. False when any package failed.
  static bool Build(const BuildOptions& options);
};

}  // namespace demo_content
