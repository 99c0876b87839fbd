// Fixtures for the sprite-strip tests: small images, package folders with a blob and its
// index, and strip configurations written by the sprite editor's exporter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/core/scene_object.h"
#include "engine/render/image.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "toolkit/sprite_editor_data/sprite_database.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace sprite_test {

inline std::vector<uint8_t> Png(int width, int height, engine::Color32 fill) {
  return engine::EncodePng(engine::Image(width, height, fill));
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  engine::Files::WriteBytes(path, bytes);
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// One image of a package: its bytes and the "folder" and "fileName" of its index row.
struct PackedImage {
  std::string folder;
  std::string fileName;
  std::vector<uint8_t> bytes;
};

// Writes "data.dat" (the images back to back) and "metadata.xml" into `folder`.
inline void WritePackage(const std::string& folder, const std::vector<PackedImage>& images) {
  std::vector<uint8_t> blob;
  std::string index = "<?xml version=\"1.0\"?>\n<ArrayOfSpriteBundleInfo>\n";
  for (const PackedImage& image : images) {
    index += "  <SpriteBundleInfo startPos=\"" + std::to_string(blob.size()) + "\" size=\"" +
             std::to_string(image.bytes.size()) + "\" folder=\"" + image.folder + "\" fileName=\"" +
             image.fileName + "\" />\n";
    blob.insert(blob.end(), image.bytes.begin(), image.bytes.end());
  }
  index += "</ArrayOfSpriteBundleInfo>\n";
  WriteBytes(folder + "/data.dat", blob);
  WriteText(folder + "/metadata.xml", index);
}

// The document the sprite editor exports for these strips and handles.
inline std::string ExportXml(const SpriteStripEditor::Data::Export::SpriteDatabase& database) {
  std::ostringstream out;
  database.WriteXml(out, "utf-8");
  return out.str();
}

// A database component on a new object with `xml` as its configuration and `textures` as its
// atlas pages; not loaded yet.
inline SpriteDatabaseComponent* ConfiguredDatabase(
    engine::testing::World& world, const std::string& name, const std::string& xml,
    std::vector<std::shared_ptr<engine::Texture>> textures = {}) {
  auto* component = world.CreateWith<SpriteDatabaseComponent>(name);
  component->configuration =
      std::make_shared<engine::TextAsset>("cfg", std::vector<uint8_t>(xml.begin(), xml.end()));
  component->textures = std::move(textures);
  return component;
}

// A renderer of `strip` from `database` on a new object with a mesh filter and renderer.
inline SpriteStripRenderer* AddStripRenderer(engine::testing::World& world,
                                             const std::string& objectName,
                                             const std::string& strip,
                                             SpriteDatabaseComponent* database,
                                             engine::Transform* parent = nullptr) {
  engine::SceneObject* object = world.Create(objectName, parent);
  object->AddComponent<engine::MeshFilter>();
  object->AddComponent<engine::MeshRenderer>();
  auto* renderer = object->AddComponent<SpriteStripRenderer>();
  renderer->spriteStripName = strip;
  renderer->spriteDatabaseComponent = database;
  return renderer;
}

// Frees every blob a test left in the process-wide store.
inline void ClearBlobStore() {
  FastTexture2D::blobContent.clear();
}

}  // namespace sprite_test
