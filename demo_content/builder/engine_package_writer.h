// Writes engine packages: a zip whose "manifest.json" lists every asset in order (name,
// type, path) beside the assets' files: templates and data assets as JSON, texts as they
// are, textures as PNG, sounds as WAV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"
#include "demo_content/builder/sprite_package_writer.h"

namespace demo_content {

struct PackageAsset {
  std::string name;
  std::string type;  // the manifest type
  PackageFile file;
};

class EnginePackageWriter {
 public:
  // The manifest type of textures, as the engine's package loader registers it.
  static constexpr const char* kTextureType = "Texture";

  // The assets of an EngineBundle recipe, read or made in recipe order. None with an error
  // log for a missing source file or a template or data asset that is not valid JSON.
  static std::optional<std::vector<PackageAsset>> BundleAssets(const PackageRecipe& recipe);
  // The files of an atlas database (SpritePackageWriter::SpriteAtlasFiles) as package
  // assets: the text "Database" and the pages as textures.
  static std::vector<PackageAsset> AtlasAssets(std::vector<PackageFile> files);

  // The archive. With `missingFile` the manifest lists one more asset whose file is absent.
  static std::optional<std::vector<uint8_t>> Write(const std::vector<PackageAsset>& assets,
                                                   bool missingFile = false);
};

}  // namespace demo_content
