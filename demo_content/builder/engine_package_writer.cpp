/*
 * Turns one recipe into a list of named files in memory, then packs such a list into a zip.
 * BundleAssets builds the atlas first, because inline templates need its page names before their
 * text is final, and appends the atlas files after the recipe's own assets. Write derives the
 * manifest and the archive entries from the same list, so both keep its order. No state is shared
 * between the calls, and a failure gives nullopt instead of a partial list.
 */
#include "demo_content/builder/engine_package_writer.h"

#include <nlohmann/json.hpp>

#include "demo_content/builder/mesh_primitives.h"
#include "demo_content/builder/scene_layout.h"
#include "demo_content/builder/sound_synth.h"
#include "demo_content/builder/zip_writer.h"
#include "engine/assets/mesh_loaders.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace demo_content {
namespace {

// Cuts the folders and the last extension only: "a/page.png" gives "page", "a.b.png" gives "a.b",
// and a name without a dot stays whole.
std::string StemOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::optional<std::vector<PackageAsset>> EnginePackageWriter::BundleAssets(
    const PackageRecipe& recipe) {
  std::vector<PackageAsset> assets;
  // Strips in an engine package make the scene's own atlas: "Database" and its pages.
  std::vector<PackageAsset> atlas;
  std::vector<std::string> pageNames;
  if (!recipe.strips.empty()) {
    std::optional<std::vector<PackageFile>> files = SpritePackageWriter::SpriteAtlasFiles(recipe);
    if (!files) {
      engine::Log::Error("Package " + recipe.key + ": its atlas was not built");
      return std::nullopt;
    }
    atlas = AtlasAssets(std::move(*files));
    for (const PackageAsset& page : atlas)
      if (page.type == kTextureType) pageNames.push_back(page.name);
  }
  for (const AssetRecipe& a : recipe.assets) {
    PackageAsset asset{a.name, a.type, {}};
    // The first matching branch wins, so inline text takes precedence over a picture, a mesh or a
    // sound set on the same recipe.
    if (!a.inlineText.empty()) {
      std::string text = a.inlineText;
      if (!pageNames.empty()) {
        // Only packages with an atlas are parsed and dumped again; otherwise the inline text goes
        // in byte for byte.
        nlohmann::json tree = nlohmann::json::parse(text);
        BindAtlasPages(tree, pageNames);
        text = tree.dump(1) + "\n";
      }
      asset.file = {a.source, std::vector<uint8_t>(text.begin(), text.end())};
    } else if (a.image) {
      asset.file = {"textures/" + a.name + ".png",
                    engine::EncodePng(PlaceholderArt::RenderShape(*a.image))};
      // Cut after encoding, so the asset still has its normal name and path but only half its
      // data: 1000 bytes become 500.
      if (recipe.broken == BrokenKind::TruncatedPng)
        asset.file.bytes.resize(asset.file.bytes.size() / 2);
    } else if (a.type == "Mesh") {
      std::optional<engine::Mesh> mesh = MakePrimitive(a.primitive, a.size);
      asset.file = {"meshes/" + a.name + ".glb",
                    mesh ? engine::WriteGlbMesh(*mesh) : std::vector<uint8_t>{}};
    } else if (a.sound) {
      asset.file = {"sounds/" + a.name + ".wav",
                    SoundSynth::EncodeWav(SoundSynth::Render(*a.sound, a.pitch, a.seconds))};
    } else {
      auto source = engine::SafePath::Join(recipe.sourceDir, a.source);
      std::optional<std::vector<uint8_t>> bytes =
          source ? engine::Files::ReadBytes(*source) : std::nullopt;
      if (!bytes) {
        engine::Log::Error("Package " + recipe.key + ": cannot read the source of asset " + a.name);
        return std::nullopt;
      }
      // accept() reports bad syntax as false where parse() would throw.
      if (a.type != "TextAsset" && !nlohmann::json::accept(bytes->begin(), bytes->end())) {
        engine::Log::Error("Package " + recipe.key + ": " + a.source + " is not valid JSON");
        return std::nullopt;
      }
      asset.file = {a.source, std::move(*bytes)};
    }
    if (!engine::SafePath::IsSafeRelative(asset.file.path)) {
      engine::Log::Error("Package " + recipe.key + ": the asset name " + a.name +
                         " cannot be a file name");
      return std::nullopt;
    }
    // Also the exit for a primitive name MakePrimitive does not know, which leaves the bytes empty
    // above.
    if (asset.file.bytes.empty()) return std::nullopt;  // the encoder logged why
    assets.push_back(std::move(asset));
  }
  // Appended last so that the recipe's first asset stays first in the manifest.
  for (PackageAsset& page : atlas) assets.push_back(std::move(page));
  return assets;
}

std::vector<PackageAsset> EnginePackageWriter::AtlasAssets(std::vector<PackageFile> files) {
  std::vector<PackageAsset> assets;
  for (PackageFile& file : files) {
    // Read before the file is moved from; the braces below evaluate left to right, so StemOf also
    // sees the path before the move.
    const bool database = file.path == "database.xml";
    assets.push_back({database ? "Database" : StemOf(file.path),
                      database ? "TextAsset" : kTextureType, std::move(file)});
  }
  return assets;
}

std::optional<std::vector<uint8_t>> EnginePackageWriter::Write(
    const std::vector<PackageAsset>& assets, bool missingFile) {
  // An explicit array, so a package without assets lists [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const PackageAsset& a : assets)
    list.push_back({{"name", a.name}, {"type", a.type}, {"path", a.file.path}});
  if (missingFile)
    list.push_back({{"name", "Missing"}, {"type", "TextAsset"}, {"path", "missing.txt"}});
  ZipWriter zip;
  zip.Add("manifest.json", nlohmann::json{{"assets", list}}.dump(2) + "\n");
  for (const PackageAsset& a : assets) zip.Add(a.file.path, a.file.bytes);
  return zip.Finish();
}

}  // namespace demo_content
