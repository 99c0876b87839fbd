// Cost of one 3D physics step with ten snowballs in flight over a battle ground: a ground
// plane, a fort of boxes and two opponents (kinematic bodies of a capsule and a sphere),
// contacts reported to a listener on every ball. Each ball is thrown again (moved and given
// a new velocity by code) when it lands, so flights, contacts and teleports all count.
// "step_ms" is the mean wall time of a step; it must stay at most 0.3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_3d.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;

class Counter : public Behaviour {
 public:
  void OnCollisionEnter(const Collision&) override { ++contacts; }
  int contacts = 0;
};

void BM_PhysicsStepTenBalls(benchmark::State& state) {
  testing::World world;
  world.Create("Ground")->AddComponent<PlaneCollider>();
  for (int i = 0; i < 6; ++i) {
    SceneObject* block = world.Create("Fort");
    block->transform().SetPosition({-3.0f + i * 1.2f, 0.5f, 6});
    block->AddComponent<BoxCollider>()->size = {1, 1, 1};
  }
  for (float x : {-4.0f, 4.0f}) {
    SceneObject* opponent = world.Create("Opponent");
    opponent->transform().SetPosition({x, 0, 12});
    opponent->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* body = world.Create("Body", &opponent->transform());
    body->transform().SetLocalPosition({0, 1, 0});
    body->AddComponent<CapsuleCollider>();
    SceneObject* head = world.Create("BHead", &opponent->transform());
    head->transform().SetLocalPosition({0, 2.3f, 0});
    head->AddComponent<SphereCollider>()->radius = 0.35f;
  }
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 10; ++i) {
    SceneObject* ball = world.Create("Snowball(Clone)");
    ball->AddComponent<SphereCollider>()->radius = 0.12f;
    ball->AddComponent<Counter>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    balls.push_back(body);
  }
  auto throwBall = [](Rigidbody& ball, int i) {
    ball.transform().SetPosition({-2.0f + 0.4f * i, 1.5f, 0});
    ball.SetVelocity({0.3f * (i - 5), 6.0f + 0.2f * i, 14.0f});
  };
  for (int i = 0; i < 10; ++i) throwBall(*balls[i], i);
  PhysicsWorld3D& physics = Engine::Current()->System<PhysicsWorld3D>();
  physics.Step(0.02f);

  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    physics.Step(0.02f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < 10; ++i)
      if (balls[i]->transform().position().y < 0.2f || balls[i]->velocity().z < 1.0f)
        throwBall(*balls[i], i);
  }
  state.counters["step_ms"] =
      1e3 * seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["target_ms"] = 0.3;
}

BENCHMARK(BM_PhysicsStepTenBalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
