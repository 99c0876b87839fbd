/*
 * Stacks two images of the same size under one canvas and asks the event system which one a point
 * hits. The one created later wins until it is given GraphicIgnoreRaycast, after which the one
 * behind it is hit.
 */
#include "toolkit/widgets/graphic_ignore_raycast.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using GraphicIgnoreRaycastTest = widgets_test::WidgetTest;

TEST_F(GraphicIgnoreRaycastTest, TouchesPassThroughAGraphicThatIgnoresRaycasts) {
  SceneObject* canvasObject = world.Create("Canvas");
  canvasObject->AddComponent<engine::ui::RectTransform>();
  canvasObject->AddComponent<engine::ui::Canvas>();
  SceneObject* back = world.Create("button", &canvasObject->transform());
  back->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vector2(200, 200));
  auto* backImage = back->AddComponent<engine::ui::Image>();
  SceneObject* front = world.Create("decoration", &canvasObject->transform());
  front->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vector2(200, 200));
  auto* frontImage = front->AddComponent<engine::ui::Image>();
  world.Step();
  const Vector2 centre(640, 400);
  EXPECT_EQ(engine::ui::UiEventSystem::RaycastTop(centre), frontImage);
  // No step runs between adding the component and the second raycast, so it has to take effect at
  // once.
  front->AddComponent<GraphicIgnoreRaycast>();
  EXPECT_EQ(engine::ui::UiEventSystem::RaycastTop(centre), backImage);
}

}  // namespace
