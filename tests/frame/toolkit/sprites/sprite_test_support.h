// Fixtures for the sprite-strip tests: small images, package folders with a blob and its
// index, and strip configurations written by the sprite editor's exporter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/storage/files.h"
#include "toolkit/sprite_editor_data/sprite_database.h"
#include "toolkit/sprites/fast_texture_2d.h"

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

// Frees every blob a test left in the process-wide store.
inline void ClearBlobStore() {
  FastTexture2D::blobContent.clear();
}

}  // namespace sprite_test
