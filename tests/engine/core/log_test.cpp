/*
 * Checks the level filter of the static Log class and what a LogCapture records while logging is
 * switched off and on. A table gives, for four filter levels, which of five message types pass.
 * Log's settings are shared by the whole process, so the tests put back what they change.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

using engine::Log;
using engine::LogType;

namespace {

struct FilterCase {
  LogType filter;
  bool error, assert_, warning, log, exception;
};

class LogFilterTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  // Without this, the last row would leave the filter at Exception, and errors logged by later
  // tests in the same process would no longer pass.
  void TearDown() override {
    Log::SetEnabled(true);
    Log::SetFilter(LogType::Log);
  }
};

TEST_P(LogFilterTest, ExceptionsAlwaysPassOthersByLevel) {
  const FilterCase& c = GetParam();
  Log::SetEnabled(true);
  Log::SetFilter(c.filter);
  EXPECT_EQ(Log::Passes(LogType::Error), c.error);
  EXPECT_EQ(Log::Passes(LogType::Assert), c.assert_);
  EXPECT_EQ(Log::Passes(LogType::Warning), c.warning);
  EXPECT_EQ(Log::Passes(LogType::Log), c.log);
  EXPECT_EQ(Log::Passes(LogType::Exception), c.exception);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogFilterTest,
                         ::testing::Values(FilterCase{LogType::Log, true, true, true, true, true},
                                           FilterCase{LogType::Warning, true, true, true, false, true},
                                           FilterCase{LogType::Error, true, false, false, false, true},
                                           FilterCase{LogType::Exception, false, false, false, false, true}));

TEST(LogTest, DisabledLoggerPassesNothingAndCaptureSeesPassingLines) {
  Log::SetStderr(false);
  engine::LogCapture capture;
  // Switching the log off stops even exceptions, which pass at every filter level in the table
  // above.
  Log::SetEnabled(false);
  Log::Error("hidden");
  EXPECT_FALSE(Log::Passes(LogType::Exception));
  Log::SetEnabled(true);
  Log::Warning("shown");
  EXPECT_FALSE(capture.Contains("hidden"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "shown"));
  Log::SetStderr(true);
}

}  // namespace
