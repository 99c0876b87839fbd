/*
 * Checks the writer of the test clips and the frame numbers drawn into their pictures: equal specs
 * give equal bytes, numbers read back from the picture, and unusable specs are refused. Other
 * video tests rely on these clips to tell which frame is shown.
 */
#include "engine/video/video_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "tests/engine/video/video_test_clips.h"

using namespace engine;
using namespace video_test;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VideoEncoder, SameSpecGivesTheSameBytesInANewFolder) {
  EXPECT_FALSE(TestClipCodecName().empty());
  std::string a = ClipFolder() + "/same/a.mp4";
  std::string b = ClipFolder() + "/same/deeper/b.mp4";
  ASSERT_TRUE(WriteTestClip(a, BlueSpec()));
  ASSERT_TRUE(WriteTestClip(b, BlueSpec()));
  EXPECT_FALSE(std::filesystem::exists(a + ".part"));
  std::string bytes = ReadAll(a);
  // Without a minimum size, two unreadable or empty files would pass as equal.
  EXPECT_GT(bytes.size(), 200u);
  EXPECT_EQ(bytes, ReadAll(b));
}

TEST(VideoEncoder, FrameNumbersReadBackFromThePicture) {
  TestClipSpec spec = RedSpec();
  for (int frame : {0, 1, 2, 5, 10, 63, 1000, 4095}) {
    Image picture = RenderTestClipFrame(spec, frame);
    EXPECT_EQ(ReadTestClipFrameNumber(picture), frame);
    EXPECT_EQ(SampleBase(picture), spec.baseColor) << "the base colour is left clear of text";
  }
  // A picture without a number, or without pixels, gives -1, which cannot be mistaken for frame 0.
  EXPECT_EQ(ReadTestClipFrameNumber(Image(64, 48, Color32(128, 128, 128, 255))), -1);
  EXPECT_EQ(ReadTestClipFrameNumber(Image()), -1);
}

TEST(VideoEncoder, BadSpecsAreRefusedWithAnError) {
  // Each row spoils one value of an otherwise usable 64 x 48, 30 fps, 10 frame spec.
  struct Case {
    int width, height, fps, frames;
  } cases[] = {
      {63, 48, 30, 10}, {64, 8, 30, 10}, {64, 48, 0, 10}, {64, 48, 30, 0}, {64, 48, 30, 4096}};
  for (const Case& c : cases) {
    LogCapture log;
    TestClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.fps = c.fps;
    spec.frameCount = c.frames;
    std::string path = ClipFolder() + "/bad.mp4";
    EXPECT_FALSE(WriteTestClip(path, spec)) << c.width << "x" << c.height;
    EXPECT_TRUE(log.Contains(LogType::Error, "WriteTestClip"));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
