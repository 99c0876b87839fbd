/*
 * Checks how an engine creates, orders and destroys its systems. Small systems and one component
 * append to a shared trace when they run or die, and each test compares that trace with the
 * expected sequence. Systems come into being on the first System call for their type, run by order
 * number within a phase when the world steps, and go away with the world.
 */
#include "engine/runtime/engine_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/testing/world.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// Global because the destructors write to it too, after the systems can no longer be asked. A
// world that dies at the end of a test still adds entries, hence the clearing in SetUp.
std::vector<std::string> g_trace;

// A system whose phases and orders the test chooses through its type.
template <int Order, char Name>
class Ordered : public EngineSystem {
 public:
  ~Ordered() override { g_trace.push_back(std::string("~") + Name); }
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Input, Order}, {FramePhase::EndOfFrame, Order}};
  }
  void RunPhase(FramePhase phase) override {
    if (phase == FramePhase::Input) g_trace.push_back(std::string(1, Name));
  }
};

// Its order, 150, puts the exception between a (100) and b (200), so the trace shows whether later
// systems still run.
class Throwing : public EngineSystem {
 public:
  std::vector<PhaseSlot> Phases() const override { return {{FramePhase::Input, 150}}; }
  void RunPhase(FramePhase) override { throw std::runtime_error("system broke"); }
};

class Physics : public EngineSystem {
 public:
  // Unlike the other systems here it takes the engine; System<Physics>() has to pass it in, which
  // the fixed step test checks.
  explicit Physics(Engine& engine) : engine(&engine) {}
  Engine* engine;
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::FixedStep, system_order::kPhysics2D}};
  }
  void RunPhase(FramePhase) override { g_trace.push_back("step"); }
};

class FixedRecorder : public Behaviour {
 public:
  void FixedUpdate() override { g_trace.push_back("FixedUpdate"); }
  void Update() override { g_trace.push_back("Update"); }
  void OnDestroy() override { g_trace.push_back("component destroyed"); }
};

class EngineSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace.clear(); }
};

using A = Ordered<100, 'a'>;
using B = Ordered<200, 'b'>;
using C = Ordered<200, 'c'>;  // the same order as B
using D = Ordered<300, 'd'>;

TEST_F(EngineSystemTest, SystemsRunByOrderThenCreationAndAreMadeOnce) {
  World world;
  Engine& engine = world.engine();
  EXPECT_EQ(engine.FindSystem<B>(), nullptr);
  // B is made before A on purpose: order 100 must still beat 200, while B and C, both 200, fall
  // back on creation order.
  auto& b = engine.System<B>();
  engine.System<A>();
  engine.System<C>();
  engine.System<Throwing>();
  EXPECT_EQ(&engine.System<B>(), &b);
  EXPECT_EQ(engine.FindSystem<B>(), &b);
  engine.AddPhaseHook(FramePhase::Input, [] { g_trace.push_back("hook"); });
  LogCapture log;
  world.Step();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a", "b", "c", "hook"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "system broke"));
}

TEST_F(EngineSystemTest, TheFixedStepPhaseFollowsEachFixedUpdate) {
  World world;  // 1/60 s frames, 0.02 s fixed steps
  world.CreateWith<FixedRecorder>("r");
  EXPECT_EQ(world.engine().System<Physics>().engine, &world.engine());
  world.Step(3);  // 0.05 s: two fixed steps
  std::erase(g_trace, "Update");
  // 0.05 / 0.02 is 2.5, so two steps run and half a step is left over.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"FixedUpdate", "step", "FixedUpdate", "step"}));
}

TEST_F(EngineSystemTest, SystemsGoInReverseOrderBeforeTheStageIsCleared) {
  // Lives outside the block so that it can be checked after the world is gone; being weak, it does
  // not keep the system alive.
  std::weak_ptr<A> handle;
  {
    World world;
    world.CreateWith<FixedRecorder>("r");
    world.engine().System<B>();
    world.engine().System<A>();
    world.engine().System<D>();
    handle = world.engine().WeakSystem<A>();
    EXPECT_FALSE(handle.expired());
    g_trace.clear();
  }
  EXPECT_TRUE(handle.expired());
  // Creation was b, a, d, and this is its exact reverse. Reversed order numbers would give d, b, a
  // instead. The component goes last, so systems are destroyed while components still exist.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"~d", "~a", "~b", "component destroyed"}));
}

}  // namespace
