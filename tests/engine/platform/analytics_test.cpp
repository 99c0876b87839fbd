/*
 * Checks that analytics events are kept in order up to a limit and logged, and that the keys stay
 * out of the log. The analytics state is static, so the fixture resets it around each test and
 * captures the log for the checks.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Analytics::ResetForTests();
    Log::SetStderr(false);
  }
  // Resets again on the way out, so neither events nor the silenced stderr carry over to other
  // tests.
  ~AnalyticsTest() override {
    Analytics::ResetForTests();
    Log::SetStderr(true);
  }
  LogCapture log;
};

TEST_F(AnalyticsTest, DesignEventsAreKeptInOrderAndLogged) {
  Analytics::AddDesignEvent("Audio:Open:HomeScreen");
  Analytics::AddDesignEvent("Score:Scene01", 2.5f);

  std::vector<DesignEvent> events = Analytics::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Audio:Open:HomeScreen");
  // An event added without a value must stay distinct from one with the value 0.
  EXPECT_FALSE(events[0].value.has_value());
  EXPECT_EQ(events[1].name, "Score:Scene01");
  EXPECT_EQ(events[1].value, 2.5f);
  EXPECT_TRUE(log.Contains(LogType::Log, "Audio:Open:HomeScreen"));
}

TEST_F(AnalyticsTest, OnlyTheNewestEventsAreKept) {
  for (size_t i = 0; i < Analytics::kMaxKeptEvents + 5; ++i)
    Analytics::AddDesignEvent("E" + std::to_string(i));
  std::vector<DesignEvent> events = Analytics::Events();
  ASSERT_EQ(events.size(), Analytics::kMaxKeptEvents);
  // Five events over the limit push out E0 to E4, so the oldest one left is E5.
  EXPECT_EQ(events.front().name, "E5");
}

TEST_F(AnalyticsTest, InitializeNeedsBothKeysAndNeverLogsThem) {
  Analytics::Initialize("", "");
  EXPECT_FALSE(Analytics::IsInitialized());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Analytics keys are not set"));

  Analytics::Initialize("game-key-1234", "secret-key-5678");
  EXPECT_TRUE(Analytics::IsInitialized());
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.message.find("game-key-1234"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("secret-key-5678"), std::string::npos) << line.message;
  }
}

}  // namespace
}  // namespace engine
