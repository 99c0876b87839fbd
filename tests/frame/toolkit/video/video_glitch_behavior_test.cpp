/*
 * Builds an Intro object and a Spare player from JSON, instantiates them and steps the world so
 * that the clip state machine starts in its Intro state. A mouse press queued through the engine
 * input then has to move that same machine to OpenDoor. The three sets of types are registered
 * before the template is parsed, because the JSON names its components by string.
 */
#include "toolkit/video/video_glitch_behavior.h"

#include <gtest/gtest.h>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/testing/world.h"
#include "engine/video/register_video_types.h"
#include "toolkit/video/register_video_clip_types.h"
#include "toolkit/video/video_clip_state_machine.h"

using namespace engine;
using World = engine::testing::World;

namespace {

TEST(VideoGlitchBehavior, ContentBuildsTheTrialAndAPressRestartsTheDoorClip) {
  World world;
  RegisterEngineTypes(TypeRegistry::Global());
  RegisterVideoTypes(TypeRegistry::Global());
  RegisterVideoClipTypes(TypeRegistry::Global());
  auto t = Template::FromJson(R"({"name": "Trial", "children": [
      {"name": "Intro", "components": [
          {"type": "VideoPlayer"}, {"type": "MeshRenderer"},
          {"type": "VideoClipStateMachine", "slavePlayerGameObj": {"ref": "Spare"},
           "disableRendererWhenClipEnd": true},
          {"type": "VideoGlitchBehavior"}]},
      {"name": "Spare", "components": [{"type": "VideoPlayer"}, {"type": "MeshRenderer"}]}]})"_json,
                              "Trial", "trial.json");
  ASSERT_NE(t, nullptr);
  Instantiate(t);
  LogCapture log;  // the trial's clips are not in the data folder: their players report it
  world.Step();
  auto* machine = SceneObject::Find("Intro")->GetComponent<VideoClipStateMachine>();
  ASSERT_TRUE(machine->isStarted());
  EXPECT_TRUE(machine->DisableRendererWhenClipEnd());
  // The state's name is read through this pointer next, so a machine without a state must end the
  // test here.
  ASSERT_NE(machine->currentState(), nullptr);
  EXPECT_EQ(machine->currentState()->Name(), "Intro");
  EXPECT_EQ(VideoGlitchBehavior::States().size(), 8u);

  InputEvent press;
  press.kind = InputEvent::Kind::MouseDown;
  press.id = 0;
  // The press is only queued here; the state is read again after the step that follows.
  Input::QueueEvent(press);
  world.Step();
  EXPECT_EQ(machine->currentState()->Name(), "OpenDoor");
}

}  // namespace
