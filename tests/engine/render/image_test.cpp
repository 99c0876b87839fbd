#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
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
const Color32 kHalfWhite(255, 255, 255, 128);

// A 2 x 2 RGBA PNG written by another encoder. In the file (top row first): red, green on
// the top row; blue, half-transparent white on the bottom row.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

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
  image.SetPixel(3, 0, kBlue);
  image.SetPixel(-1, 0, kBlue);
  for (Color32 pixel : image.GetPixels32()) EXPECT_NE(pixel, kBlue);

  EXPECT_EQ(Image().GetPixel(0, 0), Color32(0, 0, 0, 0));
  EXPECT_TRUE(Image(-4, 5).empty());
}

TEST_F(ImageTest, SetPixels32RefusesAWrongSize) {
  Image image(2, 2, kRed);
  LogCapture log;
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
  image.Resize(3, 1, kGreen);
  ASSERT_EQ(image.GetPixels32().size(), 3u);
  EXPECT_EQ(image.GetPixel(0, 0), kRed);
  EXPECT_EQ(image.GetPixel(1, 0), kRed);
  EXPECT_EQ(image.GetPixel(2, 0), kGreen);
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
  const Color32 top = image->GetPixel(4, side - 2);
  const Color32 bottom = image->GetPixel(4, 1);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
  EXPECT_EQ(top.a, 255);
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
  std::vector<uint8_t> pngHeaderOnly(validPng.begin(), validPng.begin() + 33);
  // A header that claims 100000 x 100000 pixels: refused before anything is allocated.
  std::vector<uint8_t> hugePng = kTinyPng;
  hugePng[16] = 0x00;
  hugePng[17] = 0x01;
  hugePng[18] = 0x86;
  hugePng[19] = 0xa0;
  hugePng[20] = 0x00;
  hugePng[21] = 0x01;
  hugePng[22] = 0x86;
  hugePng[23] = 0xa0;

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
  };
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
