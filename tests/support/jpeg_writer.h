// JPEG files for decoding and loading tests, written with libjpeg's encoder.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <cstdlib>
#include <vector>

namespace test_support {

// `pixels` holds width x height pixels of `components` bytes, top row first: 3 is RGB, 1 grey,
// 4 CMYK (stored as given, with Adobe's marker, whose readers take 0 as full ink).
// `quality` is 1 to 100; a progressive file comes in several scans. Empty when the arguments
// do not describe a picture.
inline std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& pixels,
                                       int quality, int components = 3, bool progressive = false) {
  const J_COLOR_SPACE space = components == 1   ? JCS_GRAYSCALE
                              : components == 3 ? JCS_RGB
                              : components == 4 ? JCS_CMYK
                                                : JCS_UNKNOWN;
  if (width <= 0 || height <= 0 || space == JCS_UNKNOWN ||
      pixels.size() != static_cast<size_t>(width) * height * components)
    return {};
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);  // valid arguments cannot make the encoder fail
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(&pixels[static_cast<size_t>(info.next_scanline) * width * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> jpeg(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

}  // namespace test_support
