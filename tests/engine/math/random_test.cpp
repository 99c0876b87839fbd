/*
 * Checks the global random generator for repeatability, for independence from the separate effects
 * generator, and for the limits of its ranges. The state is shared and static, so each test calls
 * InitState before drawing and does not depend on test order. Fixed seeds make the sampled checks
 * give the same outcome on every run.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
  // Mixes the different kinds of draw in one sequence, so a function that consumed state
  // unpredictably would shift everything after it.
  auto sample = [] {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::value());
      out.push_back(Random::insideUnitCircle().x);
      out.push_back(Random::onUnitSphere().z);
    }
    return out;
  };
  Random::InitState(1234);
  const std::vector<float> first = sample();
  Random::InitState(1234);
  EXPECT_EQ(sample(), first);
  Random::InitState(4321);
  EXPECT_NE(sample(), first);
}

// However many decorative draws come between them, the game's draws after a seed are the same,
// and the decorative sequence is itself repeatable.
TEST(RandomTest, EffectsDrawsLeaveTheMainSequenceAlone) {
  // Returns the game's draws first and the effects draws second, with effectsBetween effects draws
  // made after each game draw.
  auto game = [](int effectsBetween) {
    std::vector<int> out, effects;
    for (int i = 0; i < 10; ++i) {
      out.push_back(Random::Range(0, 1000));
      for (int k = 0; k < effectsBetween; ++k) effects.push_back(EffectsRandom::Range(0, 1000));
    }
    return std::make_pair(out, effects);
  };
  Random::InitState(77);
  const auto quiet = game(0);
  Random::InitState(77);
  const auto busy = game(3);
  EXPECT_EQ(busy.first, quiet.first);
  Random::InitState(77);
  // Reseeding through Random also restarts the effects sequence; otherwise this second run would
  // continue where the first stopped.
  EXPECT_EQ(game(3).second, busy.second);
  // busy holds 10 * 3 = 30 effects draws; the first ten are compared with the game's ten to show
  // that the two generators do not mirror each other.
  EXPECT_NE(std::vector<int>(busy.second.begin(), busy.second.begin() + 10), quiet.first);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // -3 to 3 is seven values, and 2000 draws are ample to hit each one.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed int range returns its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // This span is 2^32 - 1, which overflows a signed 32-bit difference, so the width has to be
    // computed in a wider or unsigned type.
    const int v = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(RandomTest, FloatResultsStayInTheirRanges) {
  Random::InitState(99);
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = Random::Range(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
    // Unlike the int version, a reversed float range still draws between the two bounds.
    const float flipped = Random::Range(3.0f, 2.0f);
    ASSERT_GE(flipped, 2.0f);
    ASSERT_LE(flipped, 3.0f);
    // The small allowance covers float rounding for points on the rim of the circle.
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace engine
