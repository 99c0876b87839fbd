// The widget toolkit's costs on a pane of 2,000 six-glyph labels on one font (one draw call
// of 48,000 vertices): an idle frame's pane update, one label changed per frame, a full
// rebuild, drawing the pane on the recording device; and laying out a 2,000-character
// shrinking label, with the heap allocations it makes counted by a counting allocator.
// Prints each figure beside its target.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_pass.h"
#include "engine/testing/world.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_pane.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLabels = 2000;

// Milliseconds per call of `step`, the median of 7 runs of `reps` calls each.
template <class F>
double Measure(int reps, F&& step) {
  std::vector<double> runs;
  int call = 0;  // counts across runs, so that no run repeats an earlier one's changes
  for (int r = 0; r < 7; ++r) {
    const auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) step(call++);
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / reps);
  }
  std::sort(runs.begin(), runs.end());
  return runs[3];
}

void Report(const char* what, double ms, double target, const std::string& extra = "") {
  std::printf("%-52s %8.4f ms   target <= %.1f ms   %s%s\n", what, ms, target,
              ms <= target ? "ok" : "OVER", extra.c_str());
}

// "L" and five digits, different for each label.
std::string SixGlyphs(int i, char first = 'L') {
  return first + std::to_string(10000 + i % 90000);
}

}  // namespace

int main() {
  engine::testing::World world;
  auto device = std::make_unique<engine::RecordingDevice>();
  engine::RecordingDevice* recording = device.get();
  world.engine().SetRenderDevice(std::move(device));
  engine::SceneObject* cam = world.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 1000;

  auto* pane = world.CreateWith<UIPane>("pane");
  std::vector<UILabel*> labels;
  for (int i = 0; i < kLabels; ++i) {
    engine::SceneObject* o = world.Create("label", &pane->transform());
    o->transform().SetLocalPosition(
        {static_cast<float>(i % 40) * 50 - 1000, static_cast<float>(i / 40) * 20 - 500, 0});
    auto* label = o->AddComponent<UILabel>();
    label->mOverflow = UILabel::Overflow::ClampContent;
    label->SetWidth(80);
    label->SetHeight(20);
    label->SetText(SixGlyphs(i));
    labels.push_back(label);
  }
  world.Step(4);
  recording->Reset();
  std::printf("pane of %d labels: %d draw call(s), %zu vertices\n", kLabels, pane->drawCallCount(),
              UIBatchDrawCall::list[0]->currentMesh()->vertices.size());

  // Idle: nothing changes, so nothing may be uploaded.
  UIBatchDrawCall* dc = UIBatchDrawCall::list[0].get();
  const auto shown = dc->currentMesh();
  const uint64_t stamp = shown->vertices.changeStamp();
  const double idle = Measure(200, [&](int) { pane->LateUpdate(); });
  const bool untouched = dc->currentMesh() == shown && shown->vertices.changeStamp() == stamp;
  Report("idle frame, pane update", idle, 0.1,
         untouched ? "  (no vertex written)" : "  (VERTICES WRITTEN)");

  const double one = Measure(50, [&](int i) {
    const int k = i * 37 % kLabels;
    labels[static_cast<size_t>(k)]->SetText(SixGlyphs(k, static_cast<char>('M' + i / kLabels % 2)));
    pane->LateUpdate();
  });
  Report("one label changed per frame, pane update", one, 1.0);

  const double rebuild = Measure(20, [&](int i) {
    labels[5]->SetDepth(i % 2);
    pane->LateUpdate();
  });
  Report("full rebuild (a widget's depth changed)", rebuild, 5.0);

  const double draw = Measure(50, [&](int) {
    recording->BeginFrame(1280, 800);
    engine::RenderCameras(*recording, 1280, 800);
    recording->Reset();
  });
  Report("drawing the pane on the recording device", draw, 1.0);

  // A 2,000-character ShrinkContent label that shrinks from 32 to 12.
  std::string text;
  for (int i = 0; text.size() < 2000; ++i)
    text += (i % 7 == 6) ? ' ' : static_cast<char>('a' + i % 26);
  text.resize(2000);
  auto* big = world.Create("big", &pane->transform())->AddComponent<UILabel>();
  big->SetFontSize(32);
  big->SetWidth(400);
  big->SetText(text);
  for (int h = 200; h < 1200; h += 2) {
    big->SetHeight(h);
    big->ProcessText();
    if (big->printedFontSize() == 12) break;
  }
  big->ProcessText();  // warm: glyphs in the atlas, buffers grown
  g_allocations = 0;
  g_counting = true;
  constexpr int kLayouts = 20;
  for (int i = 0; i < kLayouts; ++i) big->ProcessText();
  g_counting = false;
  const double perLayout = static_cast<double>(g_allocations.load()) / kLayouts;
  const double layout = Measure(10, [&](int) { big->ProcessText(); });
  char extra[160];
  std::snprintf(extra, sizeof extra,
                "  (printed size %d; %.1f heap allocations per layout, %.4f per glyph, target 0)",
                big->printedFontSize(), perLayout, perLayout / 2000);
  Report("2,000-character label shrinking 32 -> 12, layout", layout, 1.0, extra);
  return 0;
}
