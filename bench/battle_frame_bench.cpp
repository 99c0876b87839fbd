// A frame of the snowball battle, headless on the recording device: the battle scene from its
// package with a round's two opponents standing, ten of the child's snowballs in flight
// (each one burst is replaced by a new throw) and snow and crystals falling. Printed: the
// mean and median CPU time of a frame over 600 frames (target: at most 2 ms); then the same
// on the offscreen GL device at 1280x800 (llvmpipe with a fixed vector width and four
// rasterizer threads), each frame waited for with glFinish (target: 8 ms).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "demo_content/builder/content_builder.h"
#include "demo_content/builder/package_recipe.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/gl_device.h"
#include "engine/testing/world.h"
#include "minigames/snowball/battle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMs = 2;
constexpr double kGlTargetMs = 8;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// One measured run; with `gl` the frames draw on the offscreen GL device.
int Run(bool gl) {
  engine::testing::World world;
  void (*finish)() = nullptr;
  if (gl) {
    auto made = engine::GlDevice::CreateOffscreen(1280, 800);
    if (!made) {
      std::printf("battle_frame (GL): the offscreen GL device could not start\n");
      return 0;
    }
    world.engine().SetRenderDevice(std::move(made));
    finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!finish) {
      std::printf("battle_frame (GL): no glFinish\n");
      return 1;
    }
  }
  const std::string out = world.dataDir() + "/server";
  auto recipe = demo_content::ReadPackageRecipe(
      std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/minigame03_scene03",
      "minigame03_scene03");
  if (!recipe || !demo_content::ContentBuilder::BuildPackage(*recipe, out)) return 1;
  auto bundle = engine::AssetBundle::LoadFromFile(out + "/minigame03_scene03.bundle");
  auto scene = bundle ? bundle->LoadAsset<engine::Template>("minigame03_scene03") : nullptr;
  auto ball = bundle ? bundle->LoadAsset<engine::Template>("Snowball") : nullptr;
  if (!scene || !ball || !engine::Instantiate(scene)) return 1;
  // Until the first round's opponents stand and the snow has filled the air.
  world.StepSeconds(10);
  StateMachine* battle = engine::FindObjectOfType<StateMachine>();
  if (!battle || !battle->opponent || !battle->opponentOther) {
    std::printf("battle_frame: no round standing\n");
    return 1;
  }
  std::vector<engine::Ref<engine::SceneObject>> balls(10);
  int next = 0;
  std::vector<double> ms;
  for (int frame = 0; frame < 600; ++frame) {
    // At most one new throw a frame, so the flights stay spread out.
    for (auto& b : balls)
      if (!b) {
        // High lobs that land short of the opponents, so the round goes on.
        const engine::Vector3 at(-1.5f + 0.3f * (next++ % 10), 1.4f, 3.0f);
        engine::SceneObject* copy = engine::Instantiate(ball, at, engine::Quaternion::identity());
        if (auto* body = copy->GetComponent<engine::Rigidbody>())
          body->AddForce(engine::Vector3(0, 9, 3), engine::ForceMode::Impulse);
        b = copy;
        break;
      }
    const auto start = Clock::now();
    world.Step();
    if (finish) finish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  size_t inFlight = 0;
  for (auto& b : balls) inFlight += b ? 1 : 0;
  const size_t objects = engine::FindObjectsOfType<engine::Transform>(true).size();
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("battle_frame (two opponents, ten balls, snow; %s): mean %.3f ms, "
              "median %.3f ms, longest %.3f ms; target <= %.1f ms (%zu balls, %zu objects)\n",
              gl ? "GL 1280x800 with a finish" : "recording device", sum / ms.size(), Median(ms), *std::max_element(ms.begin(), ms.end()), gl ? kGlTargetMs : kTargetMs,
              inFlight, objects);
  return 0;
}

int main() {
  engine::Log::SetStderr(false);
  setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
  setenv("LP_NUM_THREADS", "4", 1);
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  const int failed = Run(false);
  return failed ? failed : Run(true);
}
