/*
 * Checks that the widget types can be used by name once RegisterWidgetTypes has run. One test
 * builds a popup from JSON and reads the loaded fields back from the components; the other asks a
 * registry for callback methods and creatable types. The first registers into the global registry
 * before it builds, because BuildTree is handed no registry.
 */
#include "toolkit/widgets/register_widget_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/testing/world.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_button_squeeze_effect.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_window.h"

namespace {

TEST(RegisterWidgetTypesTest, SceneFieldsLoadByTheirNames) {
  engine::testing::World world;
  RegisterWidgetTypes(engine::TypeRegistry::Global());
  // The JSON library turns a brace list of pairs that begin with a string into an object and other
  // lists into arrays, so the extra braces around a lone component or child make an array of one.
  const nlohmann::json tree = {
      {"name", "Popup"},
      {"components", {{{"type", "UIWindow"}, {"escapeEnabled", true}, {"isEnabled", false}}}},
      {"children",
       {{{"name", "Ok"},
         {"components",
          {{{"type", "UIButton"}, {"eventDelay", 0}, {"quickTapEnabled", true}},
           {{"type", "UIButtonSqueezeEffect"},
            {"button", {{"ref", "Ok"}, {"component", "UIButton"}}},
            {"delayed", true},
            {"squeezeTargetScale", {0.5, 0.5, 1}},
            {"squeezeSpeed", 4}},
           {{"type", "UILabel"},
            {"mText", "OK"},
            {"mFontSize", 24},
            {"mOverflow", "ResizeFreely"},
            {"mColor", {1, 0, 0, 1}}}}}}}}};
  engine::Scene detached("detached", engine::Scene::Kind::Detached);
  engine::SceneObject* root = engine::SceneDescription::BuildTree(tree, detached, "popup.json");
  ASSERT_NE(root, nullptr);
  auto* window = root->GetComponent<UIWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->escapeEnabled);
  EXPECT_FALSE(window->isEnabled);
  engine::Transform* okTransform = root->transform().Find("Ok");
  ASSERT_NE(okTransform, nullptr);
  engine::SceneObject* ok = &okTransform->sceneObject();
  auto* button = ok->GetComponent<UIButton>();
  EXPECT_EQ(button->eventDelay, 0);
  EXPECT_TRUE(button->quickTapEnabled);
  auto* squeeze = ok->GetComponent<UIButtonSqueezeEffect>();
  // The reference names an object and a component type, and it must resolve to the very button
  // built in this same tree, not to a copy.
  EXPECT_EQ(squeeze->button, button);
  EXPECT_TRUE(squeeze->delayed);
  EXPECT_EQ(squeeze->squeezeTargetScale, engine::Vector3(0.5f, 0.5f, 1));
  auto* label = ok->GetComponent<UILabel>();
  EXPECT_EQ(label->text(), "OK");
  EXPECT_EQ(label->fontSize(), 24);
  // The enum field is given in the JSON by the name of its enumerator.
  EXPECT_EQ(label->mOverflow, UILabel::Overflow::ResizeFreely);
}

TEST(RegisterWidgetTypesTest, WindowAnimationsCanCallTheEndOperations) {
  // A registry of its own, so a lookup cannot succeed through what another test put into the
  // global one.
  engine::TypeRegistry registry;
  RegisterWidgetTypes(registry);
  const engine::TypeInfo* window = registry.Find("UIWindow");
  ASSERT_NE(window, nullptr);
  for (const char* method :
       {"EnterAnimationEnded", "ExitAnimationEnded", "HideAnimationEnded", "ShowAnimationEnded"})
    EXPECT_NE(window->FindMethod(method), nullptr) << method;
  for (const char* type :
       {"UILayer", "CoroutineProxy", "GraphicIgnoreRaycast", "UIButtonColorEffect",
        "UIButtonTiltEffect", "UIButtonSoundEffect", "BlinkButtonBehavior",
        "ButtonAlternativeImageBag", "LoadingLeavesBehaviourUI", "LeafMovementUI",
        "LoadingLeavesBehaviour", "LeafMovement", "LeafSpawner", "FallingLeaf"})
    EXPECT_TRUE(registry.Find(type) && registry.Find(type)->CanCreate()) << type;
}

}  // namespace
