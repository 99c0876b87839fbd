/*
 * Steps a writable mask through engine frames of exactly 1/64 s and checks which pixels its brush
 * changes and when the filled share is measured. A stroke goes into a queue that is painted on
 * every third frame, and the first one also starts a wait of 0.5 s of game time, after which the
 * rate is measured. Until then the old rate is reported. The tests count measurements by their log
 * lines, and their frame arithmetic starts from the frame in which the mask starts.
 */
#include "toolkit/masks/writable_mask_renderer2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "tests/support/world_frames.h"

using engine::Vector2;
using World = engine::testing::World;

namespace {

// Pixel count of the default 256 x 256 mask. It is a power of two, so rates such as 315 / 65536
// are exact floats.
constexpr float kPixels = 256.0f * 256.0f;

// 1/64 s frames keep game time exact: 0.5 s is 32 frames.
constexpr double kFrame = 1.0 / 64.0;

class MaskTest : public ::testing::Test {
 protected:
  MaskTest() : world(test_support::FramesOf(kFrame)) {}
  // Puts the scale back even if a test leaves early while game time is stopped.
  ~MaskTest() override { engine::Time::SetTimeScale(1); }

  // Sets both fields before the step, since the texture is made from them in the start frame. The
  // first painting then comes two steps later.
  WritableMaskRenderer2* Mask(bool createEmpty = true, Vector2 size = Vector2(256, 256)) {
    auto* mask = world.CreateWith<WritableMaskRenderer2>("mask");
    mask->createEmpty = createEmpty;
    mask->textureSize = size;
    world.Step();  // start
    return mask;
  }
  // Counts the log line that a measurement writes, so a repeated measurement shows even if it
  // gives the same rate.
  int Measurements() const {
    int n = 0;
    for (const engine::LogLine& line : log.Lines())
      if (line.message.starts_with("CalculateFillingRateAsync")) ++n;
    return n;
  }
  static bool Painted(WritableMaskRenderer2* mask, int x, int y) {
    return mask->maskTexture->GetPixel32(x, y).a != 0;
  }

  // Declared before the world, so capturing begins before the world is built and ends after it is
  // gone.
  engine::LogCapture log;
  World world;
};

struct Stroke {
  bool paint;  // else wipe
  Vector2 center;
  int radius;
};

struct RateCase {
  const char* name;
  bool createEmpty;
  std::vector<Stroke> strokes;
  float rate;  // once measured
};

class MaskRateTest : public MaskTest, public ::testing::WithParamInterface<RateCase> {};

// The two waits bracket the 0.5 s mark: at 0.45 s the starting rate must still stand, at 0.55 s
// the new one.
TEST_P(MaskRateTest, RateIsMeasuredHalfASecondAfterTheFirstStroke) {
  const RateCase& c = GetParam();
  WritableMaskRenderer2* mask = Mask(c.createEmpty);
  const float initial = c.createEmpty ? 0.0f : 1.0f;
  EXPECT_EQ(mask->GetFillingRate(), initial);
  for (const Stroke& s : c.strokes) {
    if (s.paint)
      mask->WriteCircleMask(s.center, s.radius);
    else
      mask->ClearCircleMask(s.center, s.radius);
  }
  world.StepSeconds(0.45);
  EXPECT_EQ(mask->GetFillingRate(), initial);  // stale until measured
  world.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), c.rate);
  EXPECT_FALSE(mask->isCalculating);
  // A group of strokes shares one measurement, and a stroke that hits no pixel still causes one.
  EXPECT_EQ(Measurements(), c.strokes.empty() ? 0 : 1);
}

// Radius 10 gives 315 pixels: 317 grid points lie within distance 10, less the two at +10, one on
// each axis. At the corner, 90 of the 317 have no negative offset, and dropping the same two
// leaves 88. Wiping a full mask leaves 65536 - 315 pixels.
INSTANTIATE_TEST_SUITE_P(
    Strokes, MaskRateTest,
    ::testing::Values(
        RateCase{"NothingPainted", true, {}, 0},
        RateCase{"DiscInTheMiddle", true, {{true, {128, 128}, 10}}, 315 / kPixels},
        RateCase{"DiscInTheCorner", true, {{true, {0, 0}, 10}}, 88 / kPixels},
        RateCase{"DiscOutsideTheMask", true, {{true, {-50, 300}, 10}}, 0},
        RateCase{
            "SameDiscTwice", true, {{true, {128, 128}, 10}, {true, {128, 128}, 10}}, 315 / kPixels},
        RateCase{"PaintThenWipe", true, {{true, {128, 128}, 10}, {false, {128, 128}, 10}}, 0},
        RateCase{"WipeOnAFullMask", false, {{false, {128, 128}, 10}}, 1 - 315 / kPixels}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

// Around 128 the disc covers 118 to 137: offset -10 is painted, +10 is not. The disc at the origin
// is clipped to offsets 0 to 9.
TEST_F(MaskTest, DiscReachesRadiusLeftAndDownButOneLessRightAndUp) {
  WritableMaskRenderer2* mask = Mask();
  mask->WriteCircleMask({0, 0}, 10);
  mask->WriteCircleMask({128, 128}, 10);
  // Three steps reach a painting frame, wherever in the cycle they begin.
  world.Step(3);
  EXPECT_TRUE(Painted(mask, 0, 0));
  EXPECT_TRUE(Painted(mask, 9, 0));
  EXPECT_FALSE(Painted(mask, 10, 0));
  EXPECT_TRUE(Painted(mask, 0, 9));
  EXPECT_FALSE(Painted(mask, 0, 10));
  EXPECT_TRUE(Painted(mask, 118, 128));
  EXPECT_FALSE(Painted(mask, 117, 128));
  EXPECT_TRUE(Painted(mask, 137, 128));
  EXPECT_FALSE(Painted(mask, 138, 128));
  EXPECT_TRUE(Painted(mask, 128, 118));
  EXPECT_FALSE(Painted(mask, 128, 138));
}

// Discs of radius 5 stand 20 pixels apart, so a centre shows its own stroke and no neighbour's.
// The string collects the frames whose stroke was visible by the end of that same frame.
TEST_F(MaskTest, QueuedStrokesAreAppliedEveryThirdFrameAfterStart) {
  auto* mask = world.CreateWith<WritableMaskRenderer2>("mask");
  world.Step();  // the start frame
  std::string applied;
  for (int frame = 1; frame <= 8; ++frame) {
    mask->WriteCircleMask({static_cast<float>(frame * 20), 50}, 5);
    world.Step();
    if (Painted(mask, frame * 20, 50)) applied += std::to_string(frame);
  }
  // Strokes of frames 1 and 2 land at 2, 3 to 5 at 5, 6 to 8 at 8.
  EXPECT_EQ(applied, "258");
  // The stroke of frame 1 was not visible then, but it waited in the queue and was not lost.
  EXPECT_TRUE(Painted(mask, 20, 50));
  EXPECT_EQ(mask->pendingOperations.size, 0);
}

// With S as the start frame, the strokes fall in S+1, S+7 and S+32. The first sets the measurement
// 32 frames ahead, and the others leave that time as it is.
TEST_F(MaskTest, StrokesDuringTheWaitScheduleNoSecondMeasurementButAreCounted) {
  WritableMaskRenderer2* mask = Mask();  // started in frame S; paints at S+2, S+5, ...
  world.Step();
  mask->WriteCircleMask({50, 50}, 10);  // S+1: measured at S+33
  world.Step(6);
  mask->WriteCircleMask({150, 150}, 10);
  world.Step(25);
  EXPECT_EQ(Measurements(), 0);
  // S+32 painted; this stroke would wait for S+35, after the measurement.
  mask->WriteCircleMask({200, 50}, 10);
  ASSERT_EQ(mask->pendingOperations.size, 1);
  // These steps end at S+34, one frame before the next painting, so the third disc can be in the
  // rate only if the measurement applies the queue first.
  world.Step(2);
  EXPECT_EQ(Measurements(), 1);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 3 * 315 / kPixels);
  EXPECT_TRUE(log.Contains("CalculateFillingRateAsync0.014419556"));
  world.StepSeconds(1);
  EXPECT_EQ(Measurements(), 1);
}

// Frames go on while the scale is 0, but the wait counts game time, so two stopped seconds add
// nothing to it.
TEST_F(MaskTest, MeasurementWaitsWhileGameTimeStands) {
  WritableMaskRenderer2* mask = Mask();
  mask->WriteCircleMask({128, 128}, 10);
  engine::Time::SetTimeScale(0);  // a modal window is open
  world.StepSeconds(2);
  EXPECT_EQ(mask->GetFillingRate(), 0.0f);
  EXPECT_TRUE(mask->isCalculating);
  engine::Time::SetTimeScale(1);
  world.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 315 / kPixels);
}

// The wait after reactivation is longer than a full 0.5 s, so the test passes whether the
// interrupted wait resumes or begins again.
TEST_F(MaskTest, DeactivatedDuringTheWaitMeasuresAfterReactivation) {
  WritableMaskRenderer2* mask = Mask();
  mask->WriteCircleMask({128, 128}, 10);
  world.StepSeconds(0.2);
  mask->sceneObject().SetActive(false);
  world.StepSeconds(1);
  mask->sceneObject().SetActive(true);
  world.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 315 / kPixels);
  mask->WriteCircleMask({50, 50}, 10);
  world.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 2 * 315 / kPixels);
}

TEST_F(MaskTest, InvalidSizeLogsOnceAndMakesBrushAndMeasurementNoOps) {
  // 0.5 is above zero but makes no whole pixel, so it must be refused like 0 and -1.
  for (Vector2 size : {Vector2(0, 256), Vector2(256, -1), Vector2(0.5f, 256)}) {
    // Masks of earlier passes stay in the world; clearing the log leaves one mask's error to
    // count.
    log.Clear();
    WritableMaskRenderer2* mask = Mask(true, size);
    EXPECT_EQ(mask->maskTexture, nullptr);
    mask->WriteCircleMask({10, 10}, 5);
    mask->ClearCircleMask({10, 10}, 5);
    mask->CalculateFillingRate();
    world.StepSeconds(1);
    EXPECT_EQ(mask->pendingOperations.size, 0);
    EXPECT_FALSE(mask->isCalculating);
    EXPECT_EQ(mask->GetFillingRate(), 0.0f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(Measurements(), 0);
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid texture size: (0.5, 256.0)"));
  log.Clear();
  Mask(true, Vector2(0, 256));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid texture size: (0.0, 256.0)"));
}

TEST_F(MaskTest, MaterialSamplesTheMaskAndEverythingIsReleasedAtDestroy) {
  WritableMaskRenderer2* mask = Mask(false);
  ASSERT_TRUE(mask->maskTexture);
  EXPECT_TRUE(log.Contains("Mask Texture Created"));
  EXPECT_EQ(mask->maskTexture->GetPixel32(3, 3), engine::Color32(255, 255, 255, 255));
  // Bound by reference: an owning copy held here would keep the material alive and fail the
  // expired check below.
  const auto& material = mask->GetMaterial();
  ASSERT_TRUE(material);
  ASSERT_TRUE(material->shader);
  EXPECT_EQ(material->shader->name(), "Morvix/SpriteMasked2");
  EXPECT_EQ(material->GetTexture("_MaskTex"), mask->maskTexture);

  std::weak_ptr<engine::Texture> texture = mask->maskTexture;
  std::weak_ptr<engine::Material> madeMaterial = material;
  std::weak_ptr<engine::Mesh> mesh = mask->GetMesh();
  engine::Destroy(&mask->sceneObject());
  world.Step(2);
  EXPECT_TRUE(texture.expired());
  EXPECT_TRUE(madeMaterial.expired());
  EXPECT_TRUE(mesh.expired());
}

}  // namespace
