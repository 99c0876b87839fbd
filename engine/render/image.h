// CPU-side RGBA8 pixels: what textures are made from, what decoders produce and what the
// PNG encoder writes. Row 0 is the bottom (v = 0) for every image in the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Image {
 public:
  // An empty image: 0 x 0, no pixels.
  Image() = default;
  // Negative sizes count as 0. Every pixel is `fill`.
  Image(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // Coordinates outside the image are clamped to the nearest edge pixel, as a clamped
  // texture samples; an empty image reads as clear.
  Color32 GetPixel(int x, int y) const;
  // Writes outside the image are ignored.
  void SetPixel(int x, int y, Color32 color);

  // All pixels, row by row from row 0 (the bottom), left to right.
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  // The array must hold exactly width x height pixels in the order GetPixels32 gives;
  // otherwise the image is left unchanged, an error is logged and false is returned.
  bool SetPixels32(std::vector<Color32> pixels);

  // Direct access for block copies; index = y * width + x.
  Color32* data() { return pixels_.data(); }
  const Color32* data() const { return pixels_.data(); }

  // Changes the size, keeping the pixels of the area both sizes share (anchored at the
  // bottom-left corner, x and y unchanged) and setting new pixels to `fill`.
  void Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

  friend bool operator==(const Image& a, const Image& b) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
};

// Decodes PNG or JPEG bytes. The file's top row becomes the image's top row (y = height - 1).
// Truncated, corrupt or unsupported data, or an image larger than 16384 pixels on a side,
// gives none and an error log.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, bool logFailure = true);

enum class PngCompression {
  Small,  // the smallest files: for content that is stored or sent
  Fast,   // several times faster, larger files: for screenshots and other frames kept locally
};

// PNG bytes of the image (8-bit RGBA), top row first as PNG files store it, so that
// DecodeImage gives the same pixels back. An empty image gives no bytes and an error log.
// Thread-safe: it touches nothing but its arguments.
std::vector<uint8_t> EncodePng(const Image& image,
                               PngCompression compression = PngCompression::Small);

}  // namespace engine
