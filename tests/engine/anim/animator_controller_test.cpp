/*
 * Checks how animator controllers are read from JSON, which faults stop a load, and how the result
 * reaches a scene. Most tests pass text through MakeController, which yields either a controller
 * or null plus logged errors, so the fault tests look at both the result and a LogCapture. Later
 * tests take the same window controller through the resources folder, a template field and a
 * package. The fixture registers the probe component before each test, because curves such as
 * AnimProbe.picture are resolved against the type registry during loading. The last test works on
 * a registry of its own and covers the typed field access.
 */
#include "engine/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/zip_builder.h"

using namespace engine;
using namespace engine::anim_test;
using World = engine::testing::World;

namespace {

// Several details here matter to the tests: the events stand out of time order, Closed has no
// clip, the default state is not the first one, and a trigger and a state share the name Enter.
const char* kWindow = R"({
  "parameters": [{"name": "Enter", "type": "Trigger"},
                 {"name": "open", "type": "Bool", "default": true},
                 {"name": "count", "type": "Int", "default": 3},
                 {"name": "level", "type": "Float", "default": 0.5}],
  "clips": [{"name": "PopIn",
             "curves": [{"path": "Panel", "property": "scale", "keys": [[0, [0, 0, 1]], [0.5, [1, 1, 1]]]}],
             "events": [{"time": 0.5, "function": "Mark", "argument": "in"},
                        {"time": 0.1, "function": "Value", "argument": 2}]},
            {"name": "Still", "length": 2}],
  "states": [{"name": "Closed"}, {"name": "Enter", "clip": "PopIn", "speed": 2},
             {"name": "Idle", "clip": "Still", "loop": true}],
  "defaultState": "Idle",
  "transitions": [{"from": "Any", "to": "Enter", "conditions": [{"parameter": "Enter", "mode": "If"}]},
                  {"from": "Enter", "to": "Closed", "hasExitTime": true, "exitTime": 1}]
})";

class AnimatorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbe(); }
  World world;
};

TEST_F(AnimatorControllerTest, ReadsParametersStatesTransitionsAndClips) {
  auto c = MakeController(kWindow);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->parameters().size(), 4u);
  // Defaults of every parameter type are held as floats, so the Bool's true reads as 1 and the
  // Int's 3 as 3.0.
  EXPECT_EQ(c->parameters()[1].defaultValue, 1.0f);
  EXPECT_EQ(c->parameters()[2].defaultValue, 3.0f);
  EXPECT_EQ(c->parameters()[3].type, AnimatorParameterType::Float);
  EXPECT_EQ(c->defaultState(), c->FindState("Idle"));
  // States keep the order of the file, so index 1 is Enter. Its speed of 2 does not shorten the
  // length checked below, which stays at the clip's 0.5.
  EXPECT_EQ(c->states()[1].speed, 2.0f);
  // A state without a clip is valid and simply yields none.
  EXPECT_FALSE(c->ClipOf(c->FindState("Closed")));
  // The length follows the last key or event unless given; events come sorted by time.
  EXPECT_FLOAT_EQ(c->LengthOf(c->FindState("Enter")), 0.5f);
  // Still has no keys or events to measure, so its length is the 2 it states.
  EXPECT_FLOAT_EQ(c->LengthOf(c->FindState("Idle")), 2.0f);
  const AnimationClip& pop = *c->ClipOf(1);
  ASSERT_EQ(pop.events.size(), 2u);
  EXPECT_EQ(pop.events[0].function, "Value");
  // The argument keeps the type written in the JSON: 2 is an int although the probe's Value takes
  // a float. std::get throws if another type is held.
  EXPECT_EQ(std::get<int>(pop.events[0].argument), 2);
  EXPECT_EQ(std::get<std::string>(pop.events[1].argument), "in");
  ASSERT_EQ(c->transitions().size(), 2u);
  // -1 stands for "Any" as the source; otherwise this is the index of a state.
  EXPECT_EQ(c->transitions()[0].from, -1);
  EXPECT_TRUE(c->transitions()[1].hasExitTime);
  // 0.25 is halfway between the keys at 0 and 0.5, so x goes from 0 to 0.5. z is 1 in both keys
  // and stays there.
  Vector4 half = pop.curves[0].Evaluate(0.25f);
  EXPECT_FLOAT_EQ(half.x, 0.5f);
  EXPECT_FLOAT_EQ(half.z, 1.0f);
}

TEST_F(AnimatorControllerTest, FaultsAreLoadErrorsWithTheirPath) {
  // The error is a fragment of the expected log message. Only the first case also spells out the
  // file name in front of the path; some give just the end of the message.
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nope", "hasExitTime": true}]})",
       "test.json: /transitions/0/to: unknown state 'Nope'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A", "hasExitTime": true}]})",
       "/transitions/0/from: unknown state 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
           "conditions": [{"parameter": "Go", "mode": "If"}]}]})",
       "/transitions/0/conditions/0/parameter: unknown parameter 'Go'"},
      {R"({"parameters": [{"name": "Go", "type": "Trigger"}], "states": [{"name": "A"}],
           "transitions": [{"from": "Any", "to": "A",
           "conditions": [{"parameter": "Go", "mode": "Greater", "threshold": 1}]}]})",
       "/transitions/0/conditions/0/mode: mode 'Greater' does not fit the Trigger parameter 'Go'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
       "/transitions/0: a transition needs a condition or an exit time"},
      {R"({"parameters": [{"name": "Go", "type": "Switch"}], "states": [{"name": "A"}]})",
       "/parameters/0/type: unknown parameter type 'Switch'"},
      {R"({"states": [{"name": "A", "clip": "Missing"}]})",
       "/states/0/clip: unknown clip 'Missing'"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState: unknown state 'B'"},
      {R"({"states": []})", "the controller has no states"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "wobble", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/curves/0/property: unknown property 'wobble'"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "position.q", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/curves/0/property: unknown property 'position.q'"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "position.x", "keys": [[1, 0], [0.5, 1]]}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/curves/0/keys/1: key times must not decrease"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "scale", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/curves/0/keys/0"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "position.x", "keys": []}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/curves/0/keys: a curve needs a non-empty array of keys"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "Nope.color", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "unknown component type 'Nope'"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "AnimProbe.nothing", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "AnimProbe has no field 'nothing'"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "AnimProbe.label", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "the field AnimProbe.label cannot be animated"},
      {R"({"clips": [{"name": "C", "curves": [{"property": "AnimProbe.tint.q", "keys": [[0, 1]]}]}],
           "states": [{"name": "A"}]})",
       "unknown channel 'q' of AnimProbe.tint"},
      {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 2, "function": "Ping"}]}],
           "states": [{"name": "A"}]})",
       "/clips/0/length: an event at 2.000000 lies after the clip's end"},
      {R"({"clips": [{"name": "C", "events": [{"time": 0}]}], "states": [{"name": "A"}]})",
       "/clips/0/events/0/function: missing"},
      {R"({"states": [{"name": "A", "sped": 2}]})", "/states/0/sped: unknown key 'sped'"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a message logged by an earlier one cannot satisfy this
    // check.
    LogCapture log;
    EXPECT_FALSE(MakeController(c.json)) << c.json;
    EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << "expected: " << c.error;
  }
}

TEST_F(AnimatorControllerTest, EveryErrorOfOneFileIsReported) {
  LogCapture log;
  EXPECT_FALSE(MakeController(R"({"states": [{"name": "A"}], "transitions": [
      {"from": "A", "to": "X", "hasExitTime": true},
      {"from": "Any", "to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]})"));
  // Loading goes on after the unknown state and also reports the unknown parameter. The exact
  // count shows that neither fault brings a further error with it.
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

// An asset source backed by a map. It answers only requests for sprites, and gives null for
// another type or an unknown name, which lets a test decide which keys resolve.
struct Sprites : AssetContext {
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::shared_ptr<void> Load(std::type_index kind, const std::string& name) override {
    if (kind != std::type_index(typeid(Sprite))) return nullptr;
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
  }
};

TEST_F(AnimatorControllerTest, SpriteKeysResolveThroughTheAssetContext) {
  Sprites assets;
  // Only f0 exists at first, so the second key of the curve has nothing to point to.
  assets.sprites["f0"] = Sprite::Create(nullptr, Rect(0, 0, 1, 1));
  LogCapture log;
  auto c = MakeController(R"({"clips": [{"name": "C", "curves": [{"property": "AnimProbe.picture",
      "keys": [[0, {"asset": "f0"}], [1, {"asset": "f9"}]]}]}], "states": [{"name": "A", "clip": "C"}]})",
                          &assets);
  EXPECT_FALSE(c);
  // One missing sprite fails the whole controller, and the path names the key at fault, counted
  // from 0.
  EXPECT_TRUE(log.Contains(LogType::Error, "/clips/0/curves/0/keys/1"));
  assets.sprites["f9"] = Sprite::Create(nullptr, Rect(0, 0, 1, 1));
  c = MakeController(R"({"clips": [{"name": "C", "curves": [{"property": "AnimProbe.picture",
      "keys": [[0, {"asset": "f0"}], [1, {"asset": "f9"}]]}]}], "states": [{"name": "A", "clip": "C"}]})",
                     &assets);
  ASSERT_TRUE(c);
  // Sprites are not blended. The f0 of time 0 holds up to 0.99, and f9 takes over exactly at its
  // key time of 1.
  EXPECT_EQ(c->clips()[0].curves[0].SpriteAt(0.99f), assets.sprites["f0"]);
  EXPECT_EQ(c->clips()[0].curves[0].SpriteAt(1.0f), assets.sprites["f9"]);
}

TEST_F(AnimatorControllerTest, LoadsFromResourcesAndAsASceneField) {
  std::string root = world.dataDir() + "/resources";
  Paths::SetResourcesPath(root);
  ASSERT_TRUE(Files::WriteText(root + "/Anim/Window.json", kWindow));
  ASSERT_TRUE(Files::WriteText(root + "/Anim/Broken.json", R"({"states": []})"));
  auto c = Resources::Load<AnimatorController>("Anim/Window");
  ASSERT_TRUE(c);
  // A second load by the same name gives the same object, not an equal copy. The scene field
  // further down relies on this too when it is compared with c.
  EXPECT_EQ(c, Resources::Load<AnimatorController>("Anim/Window"));
  {
    // The inner block limits the capture to the broken file.
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AnimatorController>("Anim/Broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "the controller has no states"));
  }
  // The controller is referred to by its resource name without the extension, just as in the
  // direct load, while updateMode is given by the name of its value.
  auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "Popup", "components": [
      {"type": "Animator", "controller": {"asset": "Anim/Window"}, "updateMode": "UnscaledTime",
       "speed": 0.5}]})"),
                              "Popup", "popup.json");
  ASSERT_TRUE(t);
  SceneObject* popup = Instantiate(t);
  ASSERT_TRUE(popup);
  Animator* a = popup->GetComponent<Animator>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->controller, c);
  EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  // The world has not been stepped, so the animator is already in its default state once
  // Instantiate returns.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorControllerTest, LoadsFromAPackage) {
  // The manifest ties each asset name to a type and a path inside the archive. The second file is
  // cut short on purpose, so that parsing it fails.
  std::vector<uint8_t> zip = test_support::MakeZip(
      {{"manifest.json",
        R"({"assets": [{"name": "Window", "type": "AnimatorController", "path": "anim/window.json"},
                       {"name": "Bad", "type": "AnimatorController", "path": "anim/bad.json"}]})"},
       {"anim/window.json", kWindow},
       {"anim/bad.json", "{nope"}});
  auto bundle = AssetBundle::LoadFromMemory(zip, "pack");
  // The package opens despite its broken file; the fault appears only when that asset is asked
  // for.
  ASSERT_TRUE(bundle);
  auto c = bundle->LoadAsset<AnimatorController>("Window");
  ASSERT_TRUE(c);
  // The name comes from the manifest, not from the file, which is window.json in lower case.
  EXPECT_EQ(c->name(), "Window");
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<AnimatorController>("Bad"));
  // The message gives the path inside the package rather than the asset name "Bad".
  EXPECT_TRUE(log.Contains(LogType::Error, "anim/bad.json: not valid JSON"));
}

TEST(TypeRegistryFieldAccess, GivesTypedAccessToOwnAndInheritedFields) {
  struct Base : Component {
    float weight = 1;
  };
  struct Derived : Base {
    Color shade;
  };
  // A registry of its own keeps these local types out of the global one.
  TypeRegistry registry;
  registry.Component<Base>("AccessBase").Field("weight", &Base::weight);
  registry.Component<Derived, Base>("AccessDerived").Field("shade", &Derived::shade);
  Derived d;
  const TypeInfo* info = registry.Find("AccessDerived");
  void* owner = nullptr;
  // FindField gives the field's description and sets owner to the object that Get must be called
  // with. Weight is registered on the base only, yet it is found through the derived type's info.
  const FieldInfo* weight = info->FindField("weight", info->Cast(d), &owner);
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->valueType(), typeid(float));
  ASSERT_EQ(weight->Get<float>(owner), &d.weight);
  // Asking for the wrong type gives nullptr instead of converting the float.
  EXPECT_EQ(weight->Get<int>(owner), nullptr);
  const FieldInfo* shade = info->FindField("shade", info->Cast(d), &owner);
  ASSERT_TRUE(shade);
  // Get returns a pointer to the field itself, so writing through it changes d.
  shade->Get<Color>(owner)->a = 0.25f;
  EXPECT_FLOAT_EQ(d.shade.a, 0.25f);
}

}  // namespace
