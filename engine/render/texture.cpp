/*
 * Keeps an image's CPU pixels beside a cached GPU handle that belongs to one device at a time.
 * Apply and real sampling changes raise a version, which can be compared with the one stored with
 * the handle to tell whether the GPU copy is stale.
 */
#include "engine/render/texture.h"

namespace engine {

Texture::Texture(int width, int height) : image_(width, height) {}

Texture::Texture(Image image) : image_(std::move(image)) {}

Texture::~Texture() {
  ReleaseNative();
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name) {
  std::optional<Image> image = DecodeImage(bytes);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(std::move(*image));
  texture->name = std::move(name);
  return texture;
}

void Texture::SetFilterMode(FilterMode mode) {
  if (mode == filterMode_) return;
  filterMode_ = mode;
  ++version_;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  if (mode == wrapMode_) return;
  wrapMode_ = mode;
  ++version_;
}

uint32_t Texture::NativeHandle(const TextureReleaser* owner) const {
  if (native_ == 0) return 0;
  std::shared_ptr<TextureReleaser> current = nativeOwner_.lock();
  // A handle has meaning only in the context that made it, so a different or destroyed owner gets
  // 0.
  if (!current || current.get() != owner) return 0;
  return native_;
}

void Texture::SetNative(uint32_t handle, const std::shared_ptr<TextureReleaser>& owner,
                        uint64_t version) const {
  // Storing the same handle for the same owner only updates the version; releasing it here would
  // delete the texture still in use.
  if (handle != native_ || owner != nativeOwner_.lock()) ReleaseNative();
  native_ = handle;
  nativeOwner_ = owner;
  nativeVersion_ = version;
}

void Texture::ReleaseNative() const {
  // An expired owner took its context, and every handle in it, with it.
  if (native_ != 0)
    if (std::shared_ptr<TextureReleaser> owner = nativeOwner_.lock())
      owner->ReleaseTexture(native_);
  native_ = 0;
  nativeVersion_ = 0;
  nativeOwner_.reset();
}

}  // namespace engine
