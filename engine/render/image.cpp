#include "engine/render/image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"

// Both stb libraries are compiled here with internal linkage so that no other file of the
// program can clash with their symbols. Only the two formats the engine reads are enabled:
// less decoder code exposed to content bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

}  // namespace

Image::Image(int width, int height, Color32 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Color32 Image::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color32(0, 0, 0, 0);
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

bool Image::SetPixels32(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Image.SetPixels32: expected " + std::to_string(pixels_.size()) + " pixels, got " +
               std::to_string(pixels.size()));
    return false;
  }
  pixels_ = std::move(pixels);
  return true;
}

void Image::Resize(int width, int height, Color32 fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<Color32> resized(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_, keepWidth,
                resized.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(resized);
}

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error("Image decode failed: no data");
    return std::nullopt;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error("Image decode failed: data too large");
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header alone decides the size, so an absurd size is refused before any allocation.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    Log::Error(std::string("Image decode failed: ") + stbi_failure_reason());
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("Image decode failed: unsupported size " + std::to_string(width) + " x " +
               std::to_string(height));
    return std::nullopt;
  }
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (decoded == nullptr) {
    Log::Error(std::string("Image decode failed: ") + stbi_failure_reason());
    return std::nullopt;
  }
  Image image(width, height);
  // The file's rows run top to bottom; ours run bottom to top.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int row = 0; row < height; ++row) {
    std::memcpy(image.data() + static_cast<size_t>(height - 1 - row) * width,
                decoded + static_cast<size_t>(row) * rowBytes, rowBytes);
  }
  stbi_image_free(decoded);
  return image;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.empty()) {
    Log::Error("Image encode failed: the image is empty");
    return out;
  }
  const int width = image.width();
  const int height = image.height();
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> topDown(rowBytes * height);
  for (int row = 0; row < height; ++row) {
    std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                image.data() + static_cast<size_t>(height - 1 - row) * width, rowBytes);
  }
  auto append = [](void* context, void* data, int size) {
    auto* target = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    target->insert(target->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(append, &out, width, height, 4, topDown.data(),
                              static_cast<int>(rowBytes))) {
    Log::Error("Image encode failed: the PNG writer refused the image");
    out.clear();
  }
  return out;
}

}  // namespace engine
