// A replay script of scripted input: read whole, then played for a few frames over a
// scene with a camera and one named object.
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::testing::World& world = fuzz::Setup();
  static const bool made = [&] {
    engine::SceneObject* camera = world.Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->orthographicSize = 5;
    world.Create("Button");
    world.Step();
    return true;
  }();
  (void)made;
  if (engine::InputScript::LoadText(std::string(fuzz::Text(data, size)), "fuzz")) world.Step(8);
  engine::InputScript::Stop();
  world.Step();
  return 0;
}
