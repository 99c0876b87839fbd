// Cost of one 2D physics step (sync, simulate, write back, contact hooks) with 300 dynamic
// bodies piled in a walled room, 20 kinematic bodies sweeping through it and 10 trigger
// areas, every body carrying a behaviour with contact hooks. The step must stay under
// 1 ms ("step_us_mean" < 1000, max < 2000): a physics scene has one or two steps per frame
// and the whole frame is to cost well under 2 ms.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// What a scene's scripts do on contact: a little bookkeeping per hook.
struct Counter : Behaviour {
  int hooks = 0;
  void OnCollisionEnter2D(const Collision2D& c) override { hooks += c.contacts.empty() ? 1 : 2; }
  void OnCollisionStay2D(const Collision2D&) override { ++hooks; }
  void OnCollisionExit2D(const Collision2D&) override { ++hooks; }
  void OnTriggerEnter2D(Collider2D&) override { ++hooks; }
  void OnTriggerExit2D(Collider2D&) override { ++hooks; }
};

void Wall(Vector2 at, Vector2 size) {
  SceneObject* o = SceneObject::Create("Wall");
  o->transform().SetPosition({at.x, at.y, 0});
  o->AddComponent<BoxCollider2D>()->size = size;
}

void BM_PhysicsStep300Bodies(benchmark::State& state) {
  testing::World world;
  Physics2D::SetGravity({0, -981});
  Wall({0, -420}, {1500, 40});
  Wall({-720, 0}, {40, 900});
  Wall({720, 0}, {40, 900});
  for (int i = 0; i < 10; ++i) {
    SceneObject* o = SceneObject::Create("Trigger");
    o->transform().SetPosition({-630.0f + i * 140.0f, -250, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {60, 60};
    box->isTrigger = true;
  }
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = SceneObject::Create("Body");
    o->transform().SetPosition({-650.0f + (i % 30) * 44.0f, -300.0f + (i / 30) * 60.0f, 0});
    if (i % 2)
      o->AddComponent<CircleCollider2D>()->radius = 18;
    else
      o->AddComponent<BoxCollider2D>()->size = {34, 34};
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<Counter>();
  }
  std::vector<Rigidbody2D*> sweepers;
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = SceneObject::Create("Sweeper");
    o->transform().SetPosition({-600.0f + i * 60.0f, 350, 0});
    o->AddComponent<CircleCollider2D>()->radius = 12;
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    o->AddComponent<Counter>();
    sweepers.push_back(rb);
  }
  PhysicsWorld2D& physics = *PhysicsWorld2D::Get();
  world.Step();                                       // starts the behaviours
  for (int i = 0; i < 100; ++i) physics.Step(0.02f);  // the pile settles

  double total = 0, worst = 0;
  long steps = 0;
  for (auto _ : state) {
    // The sweepers go down and up through the pile, as a script would steer them.
    float vy = (steps / 50) % 2 ? 300.0f : -300.0f;
    for (Rigidbody2D* rb : sweepers) rb->SetVelocity({0, vy});
    double before = ThreadCpuSeconds();
    physics.Step(0.02f);
    double spent = ThreadCpuSeconds() - before;
    total += spent;
    worst = std::max(worst, spent);
    ++steps;
  }
  state.counters["bodies"] = physics.bodyCount();
  state.counters["step_us_mean"] = 1e6 * total / std::max(1L, steps);
  state.counters["step_us_max"] = 1e6 * worst;
  std::printf("physics step, 320 bodies: mean %.0f us, max %.0f us (targets 1000 and 2000 us)\n",
              1e6 * total / std::max(1L, steps), 1e6 * worst);
}

BENCHMARK(BM_PhysicsStep300Bodies)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
