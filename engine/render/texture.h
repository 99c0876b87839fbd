// Texture: an image the renderers sample. The pixels live on the CPU (so textures work,
// and logic tests run, without any GPU); the GL device uploads them on first use and again
// after each Apply. Row 0 is v = 0 (see Image).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/color.h"
#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// Implemented by a GPU device: deletes a texture handle in the device's context.
class TextureReleaser {
 public:
  virtual ~TextureReleaser() = default;
  virtual void ReleaseTexture(uint32_t handle) = 0;
};

// Destroy a texture that has been drawn on the main thread: its GPU copy is released then,
// in the GL device's context. One GL device at a time owns the GPU copies.
class Texture {
 public:
  // Clear pixels; negative sizes count as 0.
  Texture(int width, int height);
  explicit Texture(Image image);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // PNG or JPEG bytes; none (with the decoder's error log) for bad data.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name = "");

  std::string name;

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  // Reads and writes the CPU pixels; the GPU copy changes only at the next Apply.
  Color GetPixel(int x, int y) const { return Color(image_.GetPixel(x, y)); }
  void SetPixel(int x, int y, const Color& color) { image_.SetPixel(x, y, Color32(color)); }
  Color32 GetPixel32(int x, int y) const { return image_.GetPixel(x, y); }
  void SetPixel32(int x, int y, Color32 color) { image_.SetPixel(x, y, color); }
  const std::vector<Color32>& GetPixels32() const { return image_.GetPixels32(); }
  bool SetPixels32(std::vector<Color32> pixels) { return image_.SetPixels32(std::move(pixels)); }
  const Image& image() const { return image_; }
  // Marks the pixels for upload; the GPU copy is replaced before the next draw that
  // samples this texture.
  void Apply() { ++version_; }

  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode);

  // For GPU devices. Changes with every Apply and every sampling change.
  uint64_t version() const { return version_; }
  // The handle this texture has in `owner`'s context, 0 when it has none there.
  uint32_t NativeHandle(const TextureReleaser* owner) const;
  uint64_t nativeVersion() const { return nativeVersion_; }
  // Takes the handle the device made (releasing any earlier one), with the version it
  // holds. The handle is released once: by this texture's destruction, or with the
  // device's context if that goes first.
  void SetNative(uint32_t handle, const std::shared_ptr<TextureReleaser>& owner,
                 uint64_t version) const;

 private:
  void ReleaseNative() const;

  Image image_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
  uint64_t version_ = 1;
  // The GPU copy is a cache of the CPU pixels, so it may change on a const texture.
  mutable uint32_t native_ = 0;
  mutable uint64_t nativeVersion_ = 0;
  mutable std::weak_ptr<TextureReleaser> nativeOwner_;
};

template <>
struct AssetTraits<Texture> {
  static constexpr const char* kind = "texture";
  static std::string NameOf(const Texture& t) { return t.name; }
};

}  // namespace engine
