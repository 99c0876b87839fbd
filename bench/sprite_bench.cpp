// Cost of one frame of a sprite-heavy scene: 5,000 strip renderers on one atlas page, 1,000
// of them animated, drawn on the recording device and on the offscreen GL device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "engine/testing/world.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

constexpr int kRenderers = 5000;
constexpr int kAnimated = 1000;
constexpr int kFrames = 8;

// One strip of kFrames 32 x 32 frames side by side at the top of the page.
std::string AtlasXml() {
  std::string xml =
      "<r><TextureHandle name=\"page\" />"
      "<SpriteStrip name=\"walk\" frameTime=\"40\" pivotX=\"0\" pivotY=\"0\" "
      "centerOrigin=\"true\">";
  for (int i = 0; i < kFrames; ++i)
    xml += "<Rectangle textureHandle=\"page\" x=\"" + std::to_string(i * 32) +
           "\" y=\"0\" width=\"32\" height=\"32\" trimX=\"0\" trimY=\"0\" trimWidth=\"32\" "
           "trimHeight=\"32\" />";
  return xml + "</SpriteStrip></r>";
}

// A camera that sees the whole grid.
void AddCamera(engine::testing::World& world) {
  engine::SceneObject* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 1000;
}

// Place `i` of the 100-wide grid, 20 units apart.
engine::Vector3 GridPosition(int i) {
  return {static_cast<float>(i % 100) * 20 - 1000, static_cast<float>(i / 100) * 20 - 500, 0};
}

// The scene: the camera, the database and the renderers.
void BuildScene(engine::testing::World& world) {
  AddCamera(world);

  auto page = std::make_shared<engine::Texture>(2048, 2048);
  page->name = "textureImage0";
  const std::string xml = AtlasXml();
  auto* database = world.CreateWith<SpriteDatabaseComponent>("db");
  database->configuration =
      std::make_shared<engine::TextAsset>("cfg", std::vector<uint8_t>(xml.begin(), xml.end()));
  database->textures = {page};
  database->LoadDatabase();

  AnimationInfo loop;
  loop.name = "loop";
  loop.looped = true;
  loop.endFrame = kFrames;
  for (int i = 0; i < kRenderers; ++i) {
    engine::SceneObject* object = world.Create("sprite");
    object->transform().SetPosition(GridPosition(i));
    object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    auto* renderer = object->AddComponent<SpriteStripRenderer>();
    renderer->spriteStripName = "walk";
    renderer->spriteDatabaseComponent = database;
    renderer->spriteIndex = static_cast<float>(i % kFrames);
    if (i < kAnimated) {
      auto* animator = object->AddComponent<SpriteAnimator>();
      animator->fps = 60;  // a new frame on (almost) every drawn frame
      animator->animations = {loop};
    }
  }
  world.Step(2);  // everything started and drawn once
}

void BM_SpriteFrameRecorded(benchmark::State& state) {
  engine::testing::World world;
  auto device = std::make_unique<engine::RecordingDevice>();
  engine::RecordingDevice* recording = device.get();
  world.engine().SetRenderDevice(std::move(device));
  BuildScene(world);
  size_t drawCalls = 0;
  for (auto _ : state) {
    world.Step();
    drawCalls = recording->LastFrameDraws().size();
    recording->Reset();
  }
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls);
  state.counters["renderers"] = kRenderers;
  state.counters["animated"] = kAnimated;
}
BENCHMARK(BM_SpriteFrameRecorded)->Unit(benchmark::kMillisecond);

// Reference in the same process: the same 5,000 quads as plain mesh renderers with one
// shared material and no sprite components, so the sprite system's own share shows.
void BM_PlainQuadsRecorded(benchmark::State& state) {
  engine::testing::World world;
  auto device = std::make_unique<engine::RecordingDevice>();
  engine::RecordingDevice* recording = device.get();
  world.engine().SetRenderDevice(std::move(device));
  AddCamera(world);
  auto material =
      std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kSpriteDefault));
  material->SetMainTexture(std::make_shared<engine::Texture>(2048, 2048));
  auto quad = std::make_shared<engine::Mesh>();
  quad->vertices = {{16, 16, 0}, {16, -16, 0}, {-16, 16, 0}, {-16, -16, 0}};
  quad->uv = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  quad->triangles = {2, 1, 3, 0, 1, 2};
  for (int i = 0; i < kRenderers; ++i) {
    engine::SceneObject* object = world.Create("quad");
    object->transform().SetPosition(GridPosition(i));
    object->AddComponent<engine::MeshFilter>()->sharedMesh = quad;
    object->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
  }
  world.Step(2);
  size_t drawCalls = 0;
  for (auto _ : state) {
    world.Step();
    drawCalls = recording->LastFrameDraws().size();
    recording->Reset();
  }
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls);
  state.counters["renderers"] = kRenderers;
}
BENCHMARK(BM_PlainQuadsRecorded)->Unit(benchmark::kMillisecond);

void BM_SpriteFrameGl(benchmark::State& state) {
  // llvmpipe's vector width changes rounding; keep one so runs compare.
  setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
  engine::testing::WorldOptions options;
  options.width = 256;
  options.height = 160;
  engine::testing::World world(options);
  auto device = engine::GlDevice::CreateOffscreen(options.width, options.height);
  if (!device) {
    state.SkipWithError("the offscreen GL device could not start");
    return;
  }
  engine::GlDevice* gl = device.get();
  world.engine().SetRenderDevice(std::move(device));
  BuildScene(world);
  int drawCalls = 0;
  for (auto _ : state) {
    world.Step();
    drawCalls = gl->drawCalls();
  }
  state.counters["draw_calls_per_frame"] = drawCalls;
  state.counters["renderers"] = kRenderers;
  state.counters["animated"] = kAnimated;
}
BENCHMARK(BM_SpriteFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
