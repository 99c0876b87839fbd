/*
 * Loads sprite images as engine textures and keeps whole blob files in memory under integer
 * numbers. LoadBlob, GetBlob and UnloadBlob share the blobContent map, while CreateFastTexture2D
 * takes its bytes from a file or from the SpriteBlob passed in and hands them to CreateFromBytes
 * for decoding. Standard exceptions raised while loading are logged and come back as -1 or a null
 * pointer.
 */
#include "toolkit/sprites/fast_texture_2d.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "frame/file_helper.h"
#include "toolkit/sprites/sprite_blob.h"

int FastTexture2D::LoadBlob(const std::string& blobPath) {
  // Taken before reading, so a failed load uses up its number: with blobCounter at 4, a failure
  // returns -1 and the next load gets 6.
  int number = ++blobCounter;
  try {
    // Logs the reason itself when the file is missing or unreadable.
    std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadFileContentAsByteArray(blobPath);
    if (!bytes) return -1;
    blobContent[number] = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    return number;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return -1;
  }
}

void FastTexture2D::UnloadBlob(int blobIndex) {
  blobContent.erase(blobIndex);
}

// Callers share ownership, so bytes they hold outlive UnloadBlob; an unknown number gives null.
std::shared_ptr<const std::vector<uint8_t>> FastTexture2D::GetBlob(int blobIndex) {
  auto it = blobContent.find(blobIndex);
  return it == blobContent.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Texture> FastTexture2D::CreateFastTexture2D(const std::string& path,
                                                                    const SpriteBlob* blob,
                                                                    int width, int height) {
  (void)width, (void)height;
  if (path.empty()) return nullptr;
  try {
    // A file at this path wins over the blob; if it exists but cannot be read, the result is null,
    // with no fallback to the blob.
    if (FileHelper::FileExists(path)) {
      std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadFileContentAsByteArray(path);
      return bytes ? CreateFromBytes(*bytes, path) : nullptr;
    }
    if (!blob) {
      engine::Log::Error("Unable to find blob information for asset: " + path);
      return nullptr;
    }
    std::span<const uint8_t> bytes = blob->GetImageBytes(path);
    return bytes.empty() ? nullptr : CreateFromBytes(bytes, path);
  } catch (const std::exception& e) {
    engine::Log::Error("Could not create the texture " + path + ": " + e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::Texture> FastTexture2D::CreateFromBytes(std::span<const uint8_t> bytes,
                                                                const std::string& name) {
  // The decoder refuses oversized headers and logs what it could not read.
  std::shared_ptr<engine::Texture> texture = engine::Texture::Decode(bytes, name);
  if (!texture) return nullptr;
  texture->SetFilterMode(engine::FilterMode::Bilinear);
  // Clamping keeps samples at one edge from blending in the opposite edge.
  texture->SetWrapMode(engine::TextureWrapMode::Clamp);
  return texture;
}

RenderingEngine FastTexture2D::GetRenderingEngine() {
  // Android is stored when nothing is set yet; a value already there is returned unchanged.
  if (!renderingEngine) renderingEngine = RenderingEngine::Android;
  return *renderingEngine;
}

void FastTexture2D::UploadTextureDataFromBlob(const std::string& assetPath, intptr_t texHandle,
                                              const SpriteBlob* blob) {
  (void)texHandle;
  if (blob) {
    int offset = 0;
    int length = 0;
    blob->GetImageInfo(assetPath, offset, length);
  }
  engine::Log::Error("Cannot Upload Texture Data From Blob in FastTexture2D: plugin is iOS only.");
}
