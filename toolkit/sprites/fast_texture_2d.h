// FastTexture2D: the process-wide store of loaded package blobs (by number) and the factory
// that makes a frame texture from a loose image file or from its slice of a blob.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

class SpriteBlob;

enum class RenderingEngine { Editor = 999, Gles2 = 2, Gles3 = 3, Metal = 4, Android = 5 };

class FastTexture2D {
 public:
  FastTexture2D() = delete;

  static inline std::optional<RenderingEngine> renderingEngine;
  // Last blob number handed out; numbers start at 1 and are never reused.
  static inline int blobCounter = 0;
  static inline std::map<int, std::shared_ptr<const std::vector<uint8_t>>> blobContent;

  // The new blob number, or -1 (with the error log) when the file cannot be read; a failed
  // load still uses up a number.
  static int LoadBlob(const std::string& blobPath);
  static void UnloadBlob(int blobIndex);
  // The bytes of a loaded blob, none when the number is not in the store.
  static std::shared_ptr<const std::vector<uint8_t>> GetBlob(int blobIndex);

  // A loose file at `path` wins; else the blob's slice for that path. None when neither
  // gives a decodable image (the reason is logged). The texture takes the image's size:
  // `width` and `height` are not used. Never throws.
  static std::shared_ptr<engine::Texture> CreateFastTexture2D(const std::string& path,
                                                              const SpriteBlob* blob, int width,
                                                              int height);
  // Decodes PNG or JPEG bytes into a bilinear, clamped frame texture; none on bad data.
  static std::shared_ptr<engine::Texture> CreateFromBytes(std::span<const uint8_t> bytes,
                                                          const std::string& name);

  static RenderingEngine GetRenderingEngine();
  // The upload path of other rendering engines; this build logs and uploads nothing.
  static void UploadTextureDataFromBlob(const std::string& assetPath, intptr_t texHandle,
                                        const SpriteBlob* blob);
  static void DestroyNativeTexture(engine::Texture* tex) { (void)tex; }
  static void DisposeNativeTexture(engine::Texture* tex) { (void)tex; }
};
