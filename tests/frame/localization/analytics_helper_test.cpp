/*
 * Sends lists of parts through the analytics helper, directly and through the plugin hook, and
 * compares the names of the recorded events. The recorder and the hook are static, so they are
 * reset at the end.
 */
#include "frame/localization/analytics_helper.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "frame/plugin/analytics_plugin.h"

namespace {

TEST(AnalyticsHelperTest, PartsAreJoinedWithColonsIntoOneDesignEvent) {
  engine::Log::SetStderr(false);
  engine::Analytics::ResetForTests();
  AnalyticsHelper::RegisterDesignEvent({"Audio", "Open", "HomeScreen"});
  AnalyticsHelper::RegisterDesignEvent({"ResetProgress", "Yes"});
  // A part without a value still takes its place, which leaves two colons in a row:
  // "SecurityCheck::Parental".
  AnalyticsHelper::RegisterDesignEvent({"SecurityCheck", std::nullopt, "Parental"});
  AnalyticsHelper::RegisterDesignEvent({std::string("Single")});
  // An empty list is still recorded, as an event with an empty name.
  AnalyticsHelper::RegisterDesignEvent({});
  // From here on a call to the plugin's hook ends up in the same helper.
  AnalyticsHelper::InstallPluginHook();
  Tollivar::AnalyticsPlugin::RegisterDesignEventImpl({"Via", "Plugin"});

  std::vector<std::string> names;
  for (const engine::DesignEvent& event : engine::Analytics::Events()) {
    names.push_back(event.name);
    EXPECT_FALSE(event.value.has_value());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Audio:Open:HomeScreen", "ResetProgress:Yes",
                                      "SecurityCheck::Parental", "Single", "", "Via:Plugin"}));
  Tollivar::AnalyticsPlugin::RegisterDesignEventImpl = nullptr;
  engine::Analytics::ResetForTests();
  engine::Log::SetStderr(true);
}

}  // namespace
