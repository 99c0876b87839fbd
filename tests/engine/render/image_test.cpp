/*
 * Checks the Image pixel store and the two conversions around it: DecodeImage from PNG or JPEG
 * bytes, and EncodePng back to bytes. Image counts rows from the bottom while the files store the
 * top row first, so several tests pin the vertical flip with a PNG made elsewhere and a two-colour
 * JPEG. The damaged inputs are built from valid files, with the small helpers finding a chunk or
 * segment by its offset and patching, cutting or replacing it. Failures are seen in two ways, an
 * empty result and an error caught by a LogCapture that must exist before the call.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/jpeg_writer.h"

namespace {

using engine::Color32;
using engine::DecodeImage;
using engine::EncodePng;
using engine::Image;
using engine::LogCapture;
using engine::LogType;

const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
// The alpha of 128 under full white shows whether colour survives unmultiplied: premultiplied, the
// channels would come back near 128 instead of 255.
const Color32 kHalfWhite(255, 255, 255, 128);

// A 2 x 2 RGBA PNG written by another encoder. In the file (top row first): red, green on
// the top row; blue, half-transparent white on the bottom row.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

uint32_t ReadBigEndian(const uint8_t* p) {
  // Each byte is widened before its shift: a plain uint8_t promotes to int, where a top byte of
  // 0x80 or more would not fit after moving 24 bits. For example, 00 01 86 A0 gives 100000.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  // The counter is signed so that it can reach -8 and end the loop after shifts 24, 16, 8 and 0;
  // the cast keeps the low byte of each shifted value.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG chunk with its length and checksum.
std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length, hence the skip of the first 4
  // bytes. The type must therefore already be in the buffer at this point.
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  AppendBigEndian(chunk, static_cast<uint32_t>(crc));
  return chunk;
}

// Offset of the first chunk of that type in a PNG file.
size_t FindPngChunk(const std::vector<uint8_t>& png, const char* type) {
  // Chunks start after the 8-byte signature. Each takes 12 bytes besides its data (length, type,
  // checksum), so a 13-byte header chunk at 8 puts the next one at 33. The bound keeps the length
  // and type reads inside the file.
  for (size_t at = 8; at + 12 <= png.size(); at += 12 + ReadBigEndian(&png[at]))
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
  ADD_FAILURE() << "no " << type << " chunk";
  return png.size();
}

// Offset of the first segment of a JPEG marker (0xFF, `marker`) before the scan data.
size_t FindJpegSegment(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  // Segments start after the 2-byte start marker. The stored length counts its own two bytes but
  // not the marker's two, so the step is 2 plus that length.
  for (size_t at = 2; at + 4 <= jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]))
    if (jpeg[at] == 0xFF && jpeg[at + 1] == marker) return at;
  ADD_FAILURE() << "no marker " << int(marker);
  return jpeg.size();
}

// Silences the log's stderr output, because many of these tests provoke errors on purpose;
// LogCapture still receives them. The switch is static, so TearDown turns it on again for whatever
// runs next in the process.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
};

TEST_F(ImageTest, CreatedFilledAndWrittenPixelByPixel) {
  Image image(3, 2, kGreen);
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  for (Color32 pixel : image.GetPixels32()) EXPECT_EQ(pixel, kGreen);

  image.SetPixel(2, 1, kRed);
  EXPECT_EQ(image.GetPixel(2, 1), kRed);
  // Row 0 first: the last pixel of the array is the top-right one.
  EXPECT_EQ(image.GetPixels32().back(), kRed);

  // Reads outside clamp to the edge; writes outside change nothing.
  EXPECT_EQ(image.GetPixel(7, 9), kRed);
  EXPECT_EQ(image.GetPixel(-1, -1), kGreen);
  // With a width of 3, an unchecked write to (3, 0) would land on index 3, which is pixel (0, 1).
  // That is why the loop below looks at every pixel and not just the edge.
  image.SetPixel(3, 0, kBlue);
  image.SetPixel(-1, 0, kBlue);
  for (Color32 pixel : image.GetPixels32()) EXPECT_NE(pixel, kBlue);

  // An empty image has no edge to clamp to, so a read gives transparent black; a negative size
  // makes an empty image.
  EXPECT_EQ(Image().GetPixel(0, 0), Color32(0, 0, 0, 0));
  EXPECT_TRUE(Image(-4, 5).empty());
}

TEST_F(ImageTest, SetPixels32RefusesAWrongSize) {
  Image image(2, 2, kRed);
  LogCapture log;
  // A 2 x 2 image needs 4 pixels and gets 3. The call must fail as a whole, leaving the old pixels
  // in place, and not copy the part that fits.
  EXPECT_FALSE(image.SetPixels32(std::vector<Color32>(3, kBlue)));
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(image.GetPixel(0, 0), kRed);
  EXPECT_TRUE(image.SetPixels32({kBlue, kGreen, kRed, kHalfWhite}));
  EXPECT_EQ(image.GetPixel(1, 0), kGreen);
  EXPECT_EQ(image.GetPixel(0, 1), kRed);
}

TEST_F(ImageTest, ResizeKeepsTheSharedBottomLeftArea) {
  Image image(2, 2, kRed);
  image.SetPixel(1, 1, kBlue);
  // Row 0 stays, the new column 2 takes the fill colour, and the blue pixel at (1, 1) goes with
  // its row.
  image.Resize(3, 1, kGreen);
  ASSERT_EQ(image.GetPixels32().size(), 3u);
  EXPECT_EQ(image.GetPixel(0, 0), kRed);
  EXPECT_EQ(image.GetPixel(1, 0), kRed);
  EXPECT_EQ(image.GetPixel(2, 0), kGreen);
  // The row length shrinks from 3 to 2, so kept pixels must be moved by coordinate and not by
  // array index. Without a fill colour the new rows are transparent black.
  image.Resize(2, 3);
  EXPECT_EQ(image.GetPixel(1, 0), kRed);
  EXPECT_EQ(image.GetPixel(1, 2), Color32(0, 0, 0, 0));
}

TEST_F(ImageTest, DecodedPngHasTheFilesTopRowAtTheTop) {
  std::optional<Image> image = DecodeImage(kTinyPng);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width(), 2);
  ASSERT_EQ(image->height(), 2);
  EXPECT_EQ(image->GetPixel(0, 1), kRed);
  EXPECT_EQ(image->GetPixel(1, 1), kGreen);
  EXPECT_EQ(image->GetPixel(0, 0), kBlue);
  EXPECT_EQ(image->GetPixel(1, 0), kHalfWhite);
}

TEST_F(ImageTest, EncodeThenDecodeGivesTheSamePixels) {
  Image image(5, 3, Color32(0, 0, 0, 0));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Every pixel differs and the sides are unequal, so a swapped axis or a flip would show. The
      // largest values are 200, and the lowest alpha is 255 - 4 * 2 * 10 = 175, so no channel
      // overflows.
      image.SetPixel(x, y, Color32(x * 50, y * 100, 7, 255 - x * y * 10));
    }
  }
  std::vector<uint8_t> png = EncodePng(image);
  std::optional<Image> decoded = DecodeImage(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, image);

  // The encoder writes our top row first, as a PNG viewer shows it: re-encoding the
  // independently made file gives bytes that decode the same way.
  std::optional<Image> tiny = DecodeImage(kTinyPng);
  ASSERT_TRUE(tiny.has_value());
  EXPECT_EQ(DecodeImage(EncodePng(*tiny)), tiny);
}

TEST_F(ImageTest, DecodesJpegWithTheSameOrientation) {
  // 16 x 16, top half red and bottom half blue in the file; big blocks so the lossy
  // codec keeps the colours close.
  const int side = 16;
  std::vector<uint8_t> rgb(side * side * 3);
  for (int row = 0; row < side; ++row) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &rgb[(row * side + x) * 3];
      p[0] = row < side / 2 ? 255 : 0;
      p[1] = 0;
      p[2] = row < side / 2 ? 0 : 255;
    }
  }
  const std::vector<uint8_t> jpeg = test_support::EncodeJpeg(side, side, rgb, 95);
  ASSERT_FALSE(jpeg.empty());

  std::optional<Image> image = DecodeImage(jpeg);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width(), side);
  ASSERT_EQ(image->height(), side);
  // Row side - 2 = 14 from the bottom is row 1 of the file, and row 1 is the file's row 14. Both
  // lie well away from the colour change at row 8, where a lossy codec may blend.
  const Color32 top = image->GetPixel(4, side - 2);
  const Color32 bottom = image->GetPixel(4, 1);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
  EXPECT_EQ(top.a, 255);
}

TEST_F(ImageTest, FastAndSmallEncodingsDecodeToTheSamePixels) {
  Image image(64, 48);
  // The fixed seed repeats the same noise on each run. Alpha is random too, so a pixel with alpha
  // 0 must keep its colour through both encodings.
  std::mt19937 random(7);
  for (Color32& pixel : std::span(image.data(), image.GetPixels32().size()))
    pixel = Color32(random() & 0xFF, random() & 0xFF, random() & 0xFF, random() & 0xFF);
  for (engine::PngCompression compression :
       {engine::PngCompression::Small, engine::PngCompression::Fast}) {
    std::optional<Image> decoded = DecodeImage(EncodePng(image, compression));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, image);
  }
}

// Each source is one flat colour, so pixel (3, 3) can stand for the whole picture and a tolerance
// of 4 is enough for the lossy codec.
TEST_F(ImageTest, DecodesGreyCmykAndProgressiveJpegs) {
  const int side = 8;
  const std::vector<uint8_t> orange = [&] {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < side * side; ++i) rgb.insert(rgb.end(), {250, 120, 10});
    return rgb;
  }();
  const std::vector<uint8_t> grey(side * side, 200);
  // Cyan in Adobe's inverted CMYK: no ink is 255.
  std::vector<uint8_t> cmyk;
  for (int i = 0; i < side * side; ++i) cmyk.insert(cmyk.end(), {0, 255, 255, 255});
  struct Case {
    const char* name;
    std::vector<uint8_t> jpeg;
    Color32 expected;
  };
  const Case cases[] = {
      {"grey", test_support::EncodeJpeg(side, side, grey, 95, 1), Color32(200, 200, 200, 255)},
      {"CMYK", test_support::EncodeJpeg(side, side, cmyk, 95, 4), Color32(0, 255, 255, 255)},
      {"progressive", test_support::EncodeJpeg(side, side, orange, 95, 3, true),
       Color32(250, 120, 10, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.jpeg.empty());
    std::optional<Image> image = DecodeImage(c.jpeg);
    ASSERT_TRUE(image.has_value());
    const Color32 pixel = image->GetPixel(3, 3);
    EXPECT_NEAR(pixel.r, c.expected.r, 4);
    EXPECT_NEAR(pixel.g, c.expected.g, 4);
    EXPECT_NEAR(pixel.b, c.expected.b, 4);
    EXPECT_EQ(pixel.a, 255);
  }
}

TEST_F(ImageTest, EmptyPngChunksAreReadAsEmpty) {
  const Image image(5, 4, kHalfWhite);
  const std::vector<uint8_t> png = EncodePng(image);
  const size_t idat = FindPngChunk(png, "IDAT");
  const size_t idatEnd = idat + 12 + ReadBigEndian(&png[idat]);
  // Copies the file up to `at`, adds the chunk and goes on from `resumeAt`. Equal offsets insert
  // the chunk; a later `resumeAt` drops the bytes between them.
  auto withChunkAt = [&](size_t at, const std::vector<uint8_t>& chunk, size_t resumeAt) {
    std::vector<uint8_t> out(png.begin(), png.begin() + static_cast<long>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<long>(resumeAt), png.end());
    return out;
  };
  // Empty chunks before the data and between data chunks are legal and change nothing.
  for (const char* type : {"tEXt", "IDAT"}) {
    SCOPED_TRACE(type);
    std::optional<Image> decoded = DecodeImage(withChunkAt(idat, PngChunk(type, {}), idat));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, image);
  }
  // A file whose only data chunk is empty has no pixels.
  LogCapture log;
  // Resuming at idatEnd replaces the real data chunk instead of adding to it.
  EXPECT_FALSE(DecodeImage(withChunkAt(idat, PngChunk("IDAT", {}), idatEnd)).has_value());
  EXPECT_TRUE(log.Contains(LogType::Error, "Image decode failed"));
}

TEST_F(ImageTest, BadDataGivesNoneAndAnError) {
  std::vector<uint8_t> validPng = EncodePng(Image(40, 30, kRed));
  std::vector<uint8_t> rgb(32 * 32 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 % 251);
  const std::vector<uint8_t> jpeg = test_support::EncodeJpeg(32, 32, rgb, 90);
  ASSERT_FALSE(jpeg.empty());
  std::mt19937 random(1234);
  std::vector<uint8_t> noise(4096);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk (12 + 13).
  std::vector<uint8_t> pngHeaderOnly(validPng.begin(), validPng.begin() + 33);
  // A header that claims 100000 x 100000 pixels: refused before anything is allocated.
  std::vector<uint8_t> hugePng = kTinyPng;
  // The width is at offset 16, after the signature, chunk length and type, and the height is at
  // 20. Both become 0x000186A0, which is 100000.
  hugePng[16] = 0x00;
  hugePng[17] = 0x01;
  hugePng[18] = 0x86;
  hugePng[19] = 0xa0;
  hugePng[20] = 0x00;
  hugePng[21] = 0x01;
  hugePng[22] = 0x86;
  hugePng[23] = 0xa0;
  // The checksum is made to match the new header, over 4 type bytes and 13 data bytes. Otherwise a
  // decoder could refuse the file for its checksum and the size would go untested.
  const uLong ihdrCrc = crc32(0, &hugePng[12], 17);
  for (int i = 0; i < 4; ++i) hugePng[29 + i] = static_cast<uint8_t>(ihdrCrc >> (24 - 8 * i));

  // A Huffman table that declares 272 codes: a table holds at most 256.
  std::vector<uint8_t> overfullHuffman = jpeg;
  {
    const size_t dht = FindJpegSegment(jpeg, 0xC4);
    const size_t end = dht + 2 + (jpeg[dht + 2] << 8 | jpeg[dht + 3]);
    // The length 0x0123 is 291: 2 for itself, 1 for the table's class and number, 16 counts and
    // 272 values. The 16 counts of 17 codes each give the 272.
    std::vector<uint8_t> segment = {0xFF, 0xC4, 0x01, 0x23, jpeg[dht + 4]};
    segment.insert(segment.end(), 16, 17);
    for (int i = 0; i < 272; ++i) segment.push_back(static_cast<uint8_t>(i));
    ASSERT_EQ(segment.size(), 2u + 0x123u);
    // The offsets were measured in `jpeg`, and they hold here because this copy is still
    // unchanged.
    overfullHuffman.erase(overfullHuffman.begin() + static_cast<long>(dht),
                          overfullHuffman.begin() + static_cast<long>(end));
    overfullHuffman.insert(overfullHuffman.begin() + static_cast<long>(dht), segment.begin(),
                           segment.end());
  }
  // A frame header that claims 20000 x 20000 pixels.
  std::vector<uint8_t> hugeJpeg = jpeg;
  {
    const size_t sof = FindJpegSegment(jpeg, 0xC0);
    // In a frame header the height is at offset 5 and the width at 7, after marker, length and
    // precision. 20000 is stored as 78, 32 (78 * 256 + 32). JPEG has no checksum to update.
    for (size_t i : {sof + 5, sof + 7}) {
      hugeJpeg[i] = 20000 >> 8;
      hugeJpeg[i + 1] = 20000 & 0xFF;
    }
  }

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"random bytes", noise},
      {"PNG cut in the middle of its data",
       {validPng.begin(), validPng.begin() + validPng.size() / 2}},
      {"PNG header only", pngHeaderOnly},
      {"PNG signature only", {validPng.begin(), validPng.begin() + 8}},
      {"JPEG cut after its header", {jpeg.begin(), jpeg.begin() + 200}},
      {"JPEG cut in its scan data", {jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 4}},
      {"huge PNG", hugePng},
      {"JPEG with an overfull Huffman table", overfullHuffman},
      {"huge JPEG", hugeJpeg},
      {"JPEG start marker only", {0xFF, 0xD8, 0xFF}},
  };
  // Each pass has its own LogCapture, so an error from an earlier case cannot satisfy a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The copy into a vector of exactly the given size lets a sanitizer see any read past it.
    std::vector<uint8_t> exact(c.bytes);
    EXPECT_FALSE(DecodeImage(exact).has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "Image decode failed"));
  }
}

TEST_F(ImageTest, EncodingAnEmptyImageFails) {
  LogCapture log;
  EXPECT_TRUE(EncodePng(Image()).empty());
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
