#include "engine/render/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <cstring>
#include <string>

#include "engine/core/log.h"

// PNG through libpng's simplified API and JPEG through libjpeg-turbo: both are fuzzed
// upstream, which matters because packages bring these bytes from outside.
#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
// A progressive JPEG is decoded scan by scan over the whole picture; a file of thousands of
// empty scans would take minutes. Real encoders write about ten.
constexpr int kMaxJpegScans = 500;
// The working memory libjpeg may take beyond the output (a progressive file keeps every
// coefficient of the picture): more than any picture of the allowed size needs.
constexpr long kMaxJpegWorkingMemory = 1536L << 20;

thread_local bool t_quietFailures = false;

std::optional<Image> Fail(const std::string& why) {
  if (!t_quietFailures) Log::Error("Image decode failed: " + why);
  return std::nullopt;
}

std::string SizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> DecodePng(std::span<const uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  struct Release {
    png_image* png;
    ~Release() { png_image_free(png); }
  } release{&png};
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return Fail(png.message);
  // The header alone decides the size, so an absurd size is refused before any allocation.
  if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kMaxSide) ||
      png.height > static_cast<png_uint_32>(kMaxSide))
    return Fail("unsupported size " + SizeText(png.width, png.height));
  png.format = PNG_FORMAT_RGBA;
  // 16-bit files without gamma information are taken as sRGB, as 8-bit ones are.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  // A negative stride asks for the bottom row first: the order of our rows.
  const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
  if (!png_image_finish_read(&png, nullptr, image.data(), stride, nullptr))
    return Fail(png.message);
  return image;
}

// libjpeg reports errors by calling back; the callback jumps back into the function that
// armed `jump`. Only plain data lives in the functions that call setjmp, so the jump skips
// no destructor.
struct JpegReader {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  // A warning that means the picture is incomplete or garbled (libjpeg goes on with grey).
  bool damaged;
};

JpegReader& ReaderOf(j_common_ptr info) {
  return *static_cast<JpegReader*>(info->client_data);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
  JpegReader& reader = ReaderOf(info);
  info->err->format_message(info, reader.message);
  std::longjmp(reader.jump, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace output
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION: {
      JpegReader& reader = ReaderOf(info);
      if (!reader.damaged) info->err->format_message(info, reader.message);
      reader.damaged = true;
      break;
    }
    default:  // harmless oddities (extra bytes between markers, an unknown JFIF version)
      break;
  }
}

void OnJpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans) return;
  JpegReader& reader = ReaderOf(info);
  std::snprintf(reader.message, sizeof reader.message, "more than %d scans", kMaxJpegScans);
  std::longjmp(reader.jump, 1);
}

// Reads the header and starts decompression; the output size is then in reader.info.
bool StartJpeg(JpegReader& reader, std::span<const uint8_t> bytes) {
  if (setjmp(reader.jump)) return false;
  jpeg_create_decompress(&reader.info);
  reader.info.client_data = &reader;
  reader.info.progress = &reader.progress;
  reader.info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  jpeg_mem_src(&reader.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&reader.info, TRUE);
  if (reader.info.image_width > static_cast<JDIMENSION>(kMaxSide) ||
      reader.info.image_height > static_cast<JDIMENSION>(kMaxSide)) {
    std::snprintf(reader.message, sizeof reader.message, "unsupported size %s",
                  SizeText(reader.info.image_width, reader.info.image_height).c_str());
    return false;
  }
  // libjpeg turns no other colour space into RGB: CMYK is converted below.
  const bool cmyk =
      reader.info.jpeg_color_space == JCS_CMYK || reader.info.jpeg_color_space == JCS_YCCK;
  reader.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&reader.info);
  return !reader.damaged;
}

// Decodes every row into `pixels` (output_width x output_height, bottom row first).
bool ReadJpegRows(JpegReader& reader, Color32* pixels) {
  if (setjmp(reader.jump)) return false;
  const JDIMENSION width = reader.info.output_width;
  const JDIMENSION height = reader.info.output_height;
  const bool cmyk = reader.info.out_color_space == JCS_CMYK;
  // Adobe's writers store CMYK inverted, and they are the ones that write CMYK JPEGs.
  const bool inverted = reader.info.saw_Adobe_marker;
  while (reader.info.output_scanline < height) {
    Color32* row = pixels + static_cast<size_t>(height - 1 - reader.info.output_scanline) * width;
    JSAMPROW target = reinterpret_cast<JSAMPROW>(row);
    if (jpeg_read_scanlines(&reader.info, &target, 1) != 1 || reader.damaged) return false;
    if (!cmyk) continue;
    for (JDIMENSION x = 0; x < width; ++x) {
      uint8_t* p = reinterpret_cast<uint8_t*>(row + x);
      int c = p[0], m = p[1], y = p[2], k = p[3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      p[0] = static_cast<uint8_t>(c * k / 255);
      p[1] = static_cast<uint8_t>(m * k / 255);
      p[2] = static_cast<uint8_t>(y * k / 255);
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&reader.info);
  return !reader.damaged;
}

std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes) {
  JpegReader reader;
  std::memset(&reader, 0, sizeof reader);
  reader.info.err = jpeg_std_error(&reader.errors);
  reader.errors.error_exit = OnJpegError;
  reader.errors.emit_message = OnJpegMessage;
  reader.progress.progress_monitor = OnJpegProgress;
  struct Release {
    jpeg_decompress_struct* info;
    ~Release() { jpeg_destroy_decompress(info); }
  } release{&reader.info};
  if (!StartJpeg(reader, bytes)) return Fail(reader.message);
  Image image(static_cast<int>(reader.info.output_width),
              static_cast<int>(reader.info.output_height));
  if (image.empty()) return Fail("no pixels");
  if (!ReadJpegRows(reader, image.data())) return Fail(reader.message);
  return image;
}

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

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, bool logFailure) {
  struct Quiet {
    bool before = t_quietFailures;
    ~Quiet() { t_quietFailures = before; }
  } quiet;
  t_quietFailures = !logFailure;
  if (bytes.empty()) return Fail("no data");
  if (IsPng(bytes)) return DecodePng(bytes);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes);
  return Fail("neither PNG nor JPEG data");
}

std::vector<uint8_t> EncodePng(const Image& image, PngCompression compression) {
  std::vector<uint8_t> out;
  if (image.empty()) {
    Log::Error("Image encode failed: the image is empty");
    return out;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  // No row filters and a low zlib level.
  if (compression == PngCompression::Fast) png.flags |= PNG_IMAGE_FLAG_FAST;
  // Room for the worst case, so that the image is compressed once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  out.resize(size);
  // A negative stride: our bottom row comes first in memory, PNG files store the top first.
  const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
  const bool written =
      png_image_write_to_memory(&png, out.data(), &size, 0, image.data(), stride, nullptr);
  png_image_free(&png);
  if (!written) {
    Log::Error(std::string("Image encode failed: ") + png.message);
    out.clear();
    return out;
  }
  out.resize(size);
  return out;
}

}  // namespace engine
