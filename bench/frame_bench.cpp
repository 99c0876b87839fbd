// Cost of one headless frame of a busy scene: many behaviours with an Update and many
// routines waiting on scaled seconds.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
