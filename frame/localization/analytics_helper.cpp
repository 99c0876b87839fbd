/*
 * Joins name parts into one design event and routes events from the plug-in bridge through the
 * same function.
 */
#include "frame/localization/analytics_helper.h"

#include <cstdlib>

#include "engine/platform/analytics.h"
#include "frame/plugin/analytics_plugin.h"

namespace {

std::string EnvValue(const char* name) {
  // getenv returns null for an unset variable, which must not reach the std::string constructor.
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

void AnalyticsHelper::RegisterDesignEvent(
    const std::vector<std::optional<std::string>>& eventNameParts) {
  std::string name;
  for (size_t i = 0; i < eventNameParts.size(); ++i) {
    // Added even before an absent part, so positions hold: "A", none, "B" gives "A::B".
    if (i > 0) name += ':';
    if (eventNameParts[i]) name += *eventNameParts[i];
  }
  engine::Analytics::AddDesignEvent(name);
}

void AnalyticsHelper::Initialize() {
  engine::Analytics::Initialize(EnvValue("ZIBBO_ANALYTICS_GAME_KEY"),
                                EnvValue("ZIBBO_ANALYTICS_SECRET_KEY"));
}

void AnalyticsHelper::InstallPluginHook() {
  Tollivar::AnalyticsPlugin::RegisterDesignEventImpl = [](const std::vector<std::string>& parts) {
    RegisterDesignEvent({parts.begin(), parts.end()});
  };
}
