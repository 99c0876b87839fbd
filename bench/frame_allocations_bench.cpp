// Heap allocations in a steady frame of the render pass: two cameras (one drawing over the
// other) over 1,000 sprites, a few of them moving, on a device that takes every draw and
// keeps nothing. Every operator new in the process is counted.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Draws go nowhere, but the render pass does all its work for them.
class SinkDevice final : public engine::RenderDevice {
 public:
  const char* Name() const override { return "sink"; }
  void BeginFrame(int, int) override {}
  void EndFrame() override {}
};

}  // namespace

int main() {
  constexpr int kSprites = 1000, kWarmup = 10, kMeasured = 100;
  engine::testing::World world;
  world.engine().SetRenderDevice(std::make_unique<SinkDevice>());
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* eye = world.Create(i == 0 ? "Main Camera" : "Overlay Camera");
    if (i == 0) eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->depth = static_cast<float>(i);
    if (i == 1) camera->clearFlags = engine::Camera::ClearFlags::Depth;
  }
  auto atlas = std::make_shared<engine::Texture>(64, 32);
  atlas->Apply();
  auto sprite = engine::Sprite::Create(atlas, engine::Rect(0, 0, 32, 32), {0.5f, 0.5f}, 32);
  std::vector<engine::SceneObject*> moving;
  for (int i = 0; i < kSprites; ++i) {
    engine::SceneObject* o = world.Create("sprite");
    o->transform().SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40), 0});
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    if (i % 50 == 0) moving.push_back(o);
  }
  long measured = 0;
  for (int f = 0; f < kWarmup + kMeasured; ++f) {
    for (engine::SceneObject* o : moving)
      o->transform().SetPosition(o->transform().position() + engine::Vector3(0.01f, 0, 0));
    long before = allocations.load();
    world.Step();
    if (f >= kWarmup) measured += allocations.load() - before;
  }
  double perFrame = static_cast<double>(measured) / kMeasured;
  std::printf("heap allocations per steady frame (2 cameras, %d sprites): %.2f (target 0: %s)\n",
              kSprites, perFrame, perFrame == 0 ? "met" : "MISSED");
  return 0;
}
