// The widget demo scene played headless on the recording device: three panes of labels
// in three draw calls, a label that shrinks and one that grows as their text grows, and
// the scrolling soft-clipped panes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/register_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/render/recording_device.h"
#include "engine/testing/world.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_font_material.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_pane.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

TEST(WidgetDemoTest, PanesBatchAndLabelsFollowTheirOverflow) {
  // Reads the resources path when constructed, so it must stand before the path is changed. The
  // destructor puts the old path back even when a failed ASSERT leaves the test early, and as the
  // first local it runs after the world is gone.
  struct Restore {
    std::string resources = engine::Paths::ResourcesPath();
    ~Restore() { engine::Paths::SetResourcesPath(resources); }
  } restore;
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  // Panes and draw calls are kept in static lists, so leftovers from another test in the same
  // process would upset the counts of three below.
  UIWidget::ResetForTests();
  UIPane::ResetForTests();
  UIBatchDrawCall::ResetForTests();
  UIFontMaterial::ResetForTests();

  engine::testing::WorldOptions options;
  options.sceneFolder = (kRoot / "app/scenes").string();
  engine::testing::World world(options);
  auto device = std::make_unique<engine::RecordingDevice>();
  // Taken before the move, as device is empty afterwards; the engine then owns what this points
  // to.
  engine::RecordingDevice* recorded = device.get();
  world.engine().SetRenderDevice(std::move(device));
  // Capturing starts before the scene loads, so the final check covers errors from loading as well
  // as from playing.
  engine::LogCapture log;
  ASSERT_TRUE(world.LoadScene("WidgetDemo"));
  world.Step(3);
  EXPECT_EQ(UIPane::instances.size, 3);
  int live = 0;
  // Entries of the list can be empty, so its size alone would not give the number of live draw
  // calls.
  for (const auto& ref : UIBatchDrawCall::list) live += ref ? 1 : 0;
  EXPECT_EQ(live, 3) << "one draw call per pane: one font each";
  EXPECT_FALSE(recorded->LastFrameDraws().empty());

  auto* shrinking = engine::SceneObject::Find("Shrinking")->GetComponent<UILabel>();
  auto* resizing = engine::SceneObject::Find("Resizing")->GetComponent<UILabel>();
  engine::Transform& rows = engine::SceneObject::Find("Rows")->transform();
  // Starting values for the comparisons after five seconds; only the direction of each change is
  // checked, not its amount.
  const int firstSize = shrinking->printedFontSize();
  const int firstHeight = resizing->height();
  const float firstY = rows.localPosition().y;
  world.StepSeconds(5);
  EXPECT_LT(shrinking->printedFontSize(), firstSize);
  EXPECT_GT(resizing->height(), firstHeight);
  EXPECT_GT(rows.localPosition().y, firstY);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
