/*
 * Tests the writer that takes frames from a device and stores them as PNG files through a worker.
 * The fake device gives each pixel a color made of its frame number and position, so a decoded
 * file shows which frame it holds. The first test runs Save, then Finish, then reads the files
 * back; the second tries a device that has no pixels to give.
 */
#include "engine/render/screenshot_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// A device whose frames are 3 x 2 pixels numbered by frame, half transparent.
class PixelDevice : public RenderDevice {
 public:
  const char* Name() const override { return "pixels"; }
  // Counts before the pixels are read, so the first frame carries 1 in its red channel, not 0.
  void BeginFrame(int, int) override { ++frame; }
  void EndFrame() override {}
  std::optional<Image> ReadPixels() override {
    Image image(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        image.SetPixel(x, y,
                       Color32(static_cast<uint8_t>(frame), static_cast<uint8_t>(x),
                               static_cast<uint8_t>(y), 128));
    return image;
  }
  int frame = 0;
};

TEST(ScreenshotWriterTest, WritesEveryQueuedFrameOpaqueAndReportsFailures) {
  testing::World world;
  const std::string dir = world.dataDir();
  PixelDevice device;
  LogCapture log;
  ScreenshotWriter writer(2, 1);  // a short queue: Save has to wait for the worker
  for (int i = 0; i < 8; ++i) {
    device.BeginFrame(3, 2);
    ASSERT_TRUE(writer.Save(device, dir + "/shot-" + std::to_string(i) + ".png"));
  }
  // Under a file, where no folder can be made.
  ASSERT_TRUE(writer.Save(device, dir + "/shot-0.png/shot.png"));
  // Save returned true for the impossible path because it only queues; the failure surfaces here.
  // The files are read back after this call, since until then some may still be waiting.
  EXPECT_FALSE(writer.Finish()) << "one file could not be written";
  EXPECT_EQ(writer.failures(), 1);
  EXPECT_FALSE(writer.Save(device, dir + "/late.png")) << "refused after Finish";

  for (int i = 0; i < 8; ++i) {
    auto bytes = Files::ReadBytes(dir + "/shot-" + std::to_string(i) + ".png");
    ASSERT_TRUE(bytes) << i;
    std::optional<Image> image = DecodeImage(*bytes);
    ASSERT_TRUE(image) << i;
    // For i = 4 the device was at frame 5, so the pixel at x 2, y 1 is (5, 2, 1), and its alpha of
    // 128 must have become 255.
    EXPECT_EQ(image->GetPixel(2, 1), Color32(static_cast<uint8_t>(i + 1), 2, 1, 255)) << i;
  }
}

TEST(ScreenshotWriterTest, ADeviceWithoutPixelsIsRefusedAtOnce) {
  NullRenderDevice device;
  LogCapture log;
  ScreenshotWriter writer;
  EXPECT_FALSE(writer.Save(device, "/tmp/never.png"));
  EXPECT_TRUE(log.Contains(LogType::Error, "keeps no pixels"));
  EXPECT_TRUE(writer.Finish()) << "nothing was queued, nothing failed";
}

}  // namespace
}  // namespace engine
