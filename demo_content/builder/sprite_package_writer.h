// Writes the two kinds of sprite-strip databases: sprite streams (each frame its own image,
// packed back to back in "data.dat" with the index "metadata.xml") and atlas databases
// (frames packed onto 2048 x 2048 pages "textureImage<N>.png").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"
#include "engine/render/image.h"

namespace demo_content {

// One file of a package, its path relative to the package's root.
struct PackageFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

class SpritePackageWriter {
 public:
  // The strip configuration counts atlas pixels in a 2048 x 2048 space whatever the page,
  // so the pages are exactly that size.
  static constexpr int kAtlasPageSize = 2048;

  // The strip's pictures in frame order.
  static std::vector<engine::Image> RenderStrip(const StripRecipe& strip);
  // Where a frame's image lies in a sprite stream: "<strip>/<strip>_<NN>.png" (from 01).
  static std::string FrameAssetName(const StripRecipe& strip, int frame);

  // The package folder of a sprite stream as the app reads it: "database.xml", "data.dat",
  // "metadata.xml". None with an error log when a picture cannot be encoded.
  static std::optional<std::vector<PackageFile>> SpriteStreamFolder(const PackageRecipe& recipe);
  // The ".zip" as served: the folder's files plus "content/metadata.xml", the copy of the
  // index that the unpacking checks and then removes.
  static std::optional<std::vector<uint8_t>> SpriteStreamZip(const PackageRecipe& recipe);

  // "database.xml" (with a TextureHandle per page) and the pages "textureImage0.png", ...
  static std::optional<std::vector<PackageFile>> SpriteAtlasFiles(const PackageRecipe& recipe);
};

}  // namespace demo_content
