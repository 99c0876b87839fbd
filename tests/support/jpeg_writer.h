// JPEG files for decoding and loading tests, written by another encoder than the one the
// engine decodes with.
#pragma once

#include <cstdint>
#include <vector>

// Internal linkage keeps this copy apart from the engine's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace test_support {

// `rgb` holds width x height pixels of three bytes, top row first; `quality` is 1 to 100.
// Empty when the encoder fails.
inline std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb,
                                       int quality) {
  std::vector<uint8_t> jpeg;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), quality)) jpeg.clear();
  return jpeg;
}

}  // namespace test_support
