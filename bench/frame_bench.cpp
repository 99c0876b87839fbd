// Cost of one headless frame of a busy scene: many behaviours with an Update and many
// routines waiting on scaled seconds; how the update step scales to 100,000 behaviours
// (with and without an Update of their own), and the teardown of 100,000 root objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};

class Waiter : public engine::Behaviour {
 public:
  int ticks = 0;
  engine::Routine Loop(float period) {
    for (;;) {
      co_await engine::Seconds(period);
      ++ticks;
    }
  }
};

void BM_Frame(benchmark::State& state) {
  const int behaviours = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  engine::testing::World world;
  engine::SceneObject* root = world.Create("root");
  for (int i = 0; i < behaviours; ++i)
    world.Create("spinner", &root->transform())->AddComponent<Spinner>();
  auto* waiter = world.CreateWith<Waiter>("waiter");
  for (int i = 0; i < routines; ++i) waiter->StartRoutine(waiter->Loop(5.0f + 0.001f * i));
  world.Step(2);  // everything started
  for (auto _ : state) world.Step();
  state.counters["behaviours"] = behaviours;
  state.counters["routines"] = routines;
}

BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

// A behaviour with hooks other than the frame's: it should cost the update steps nothing.
class Idle : public engine::Behaviour {
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// The update step alone (Update of every behaviour), for N spinners plus N idle ones.
// Target at 100,000 spinners: 2 ms per step.
void BM_UpdateStep(benchmark::State& state) {
  const int behaviours = static_cast<int>(state.range(0));
  engine::testing::World world;
  for (int i = 0; i < behaviours; ++i) {
    engine::SceneObject* o = world.Create("spinner");
    o->AddComponent<Spinner>();
    o->AddComponent<Idle>();
  }
  world.Step(2);
  for (auto _ : state) world.stage().RunUpdates();
  state.counters["behaviours"] = behaviours;
  // Seconds per spinner.
  state.counters["per_behaviour"] = benchmark::Counter(
      static_cast<double>(behaviours),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (behaviours == 100000) state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_UpdateStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Destroying N root objects (each with a behaviour) at the end of one frame, in creation
// order, as a scene teardown does. Target at 100,000: 60 ms.
void BM_TeardownRoots(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  engine::testing::World world;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::SceneObject*> made;
    made.reserve(roots);
    for (int i = 0; i < roots; ++i)
      made.push_back(&world.CreateWith<Spinner>("root")->sceneObject());
    world.Step();
    state.ResumeTiming();
    for (engine::SceneObject* o : made) engine::Destroy(o);
    world.stage().FlushDestroys();
  }
  state.counters["roots"] = roots;
  if (roots == 100000) state.counters["target_ms"] = 60.0;
}
BENCHMARK(BM_TeardownRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
