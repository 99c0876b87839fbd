/*
 * Checks the Device statics: locale parsing, the language lookup order, overrides, URL filtering
 * and version strings. What Device holds is shared by the whole process, so the fixture resets it
 * on both sides of a test, and a test sets its overrides or turns on URL recording before it
 * queries. Refusals are observed through the captured log, accepted URLs through the recorded
 * command lists.
 */
#include "engine/platform/device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/env_guard.h"

namespace engine {
namespace {

using test_support::EnvGuard;

class DeviceTest : public ::testing::Test {
 protected:
  // Resetting here as well as in the destructor keeps a test independent of whatever ran before
  // it, even code outside this fixture.
  DeviceTest() {
    Device::ResetForTests();
    // The refusal tests provoke errors on purpose; they are read from the capture instead of
    // cluttering the test output.
    Log::SetStderr(false);
  }
  ~DeviceTest() override {
    Device::ResetForTests();
    Log::SetStderr(true);
  }
  LogCapture log;
};

TEST_F(DeviceTest, LanguageCodeIsTheLowerCaseLanguagePartOfALocaleTag) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // "C" and "POSIX" name no language, so they give an empty code, as do digits. A code may have
  // three letters: "fil_PH" must not be cut to "fi".
  const Case cases[] = {{"pt_BR.UTF-8", "pt"}, {"ko-KR", "ko"}, {"C", ""},    {"C.UTF-8", ""},
                        {"POSIX", ""},         {"", ""},        {"DE", "de"}, {"sr@latin", "sr"},
                        {"fil_PH", "fil"},     {"12_34", ""}};
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageCodeOf(c.locale), c.code) << c.locale;
}

TEST_F(DeviceTest, LanguageFollowsTheEnvironmentInPosixOrderUnlessOverridden) {
  // With 0 as its argument SDL_WasInit returns the mask of all running subsystems, so one of them
  // is enough to skip.
  if (SDL_WasInit(0) != 0) GTEST_SKIP() << "SDL is initialised; it answers instead";
  EnvGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "", 1);  // empty means unset
  setenv("LANG", "hu_HU.UTF-8", 1);
  EXPECT_EQ(Device::Language(), "hu_HU.UTF-8");
  EXPECT_EQ(Device::LanguageCode(), "hu");

  // Each step sets a stronger variable while the weaker ones stay set, which proves precedence:
  // LC_MESSAGES beats LANG, then LC_ALL beats both.
  setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
  EXPECT_EQ(Device::LanguageCode(), "it");
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Device::LanguageCode(), "ja");

  Device::SetLanguageOverride("ko-KR");
  EXPECT_EQ(Device::LanguageCode(), "ko");
  Device::SetLanguageOverride(std::nullopt);
  EXPECT_EQ(Device::LanguageCode(), "ja");
}

TEST_F(DeviceTest, ReachabilityOverrideIsReported) {
  Device::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceTest, OpenURLRefusesEverythingButWebAndMailLinks) {
  Device::SetRecordOpenedURLs(true);
  const char* refused[] = {"file:///etc/passwd",
                           "javascript:alert(1)",
                           "JavaScript:alert(1)",
                           "ftp://example.org/",
                           "-h",
                           "",
                           "https:",
                           "http:example.org",
                           "mailto:",
                           "https://example.org/\nForged log line",
                           "https://example.org/\r"};
  for (const char* url : refused) {
    // Without this, the first refusal's message would satisfy the check for each later URL.
    log.Clear();
    EXPECT_FALSE(Device::OpenURL(url)) << url;
    EXPECT_TRUE(log.Contains(LogType::Error, "OpenURL refused")) << url;
  }
  EXPECT_TRUE(Device::RecordedOpenURLCommands().empty());
}

TEST_F(DeviceTest, OpenURLPassesTheURLAsOneArgumentWithoutAShell) {
  Device::SetRecordOpenedURLs(true);
  // The first URL holds a space and shell syntax that must arrive unchanged; the second shows that
  // the scheme matches in any case and is not rewritten.
  const std::string urls[] = {"https://example.org/a b?q=1;rm -rf ~&x=$(id)|`whoami`>out",
                              "HTTP://Example.org/", "mailto:parents@example.org?subject=Hi"};
  for (const std::string& url : urls) EXPECT_TRUE(Device::OpenURL(url)) << url;

  std::vector<std::vector<std::string>> recorded = Device::RecordedOpenURLCommands();
  // Fatal, because the loop below uses the recorded index to read urls, which has three entries.
  ASSERT_EQ(recorded.size(), 3u);
  for (size_t i = 0; i < recorded.size(); ++i)
    EXPECT_EQ(recorded[i], (std::vector<std::string>{"xdg-open", urls[i]}));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(DeviceTest, VersionsAndModel) {
  EXPECT_EQ(Device::AppVersion(), "0.1");
  Device::SetAppVersion("2.3.1");
  EXPECT_EQ(Device::AppVersion(), "2.3.1");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(Device::OperatingSystem().rfind("Linux ", 0), 0u) << Device::OperatingSystem();
  EXPECT_EQ(Device::DeviceModel(), "Linux desktop");
}

}  // namespace
}  // namespace engine
