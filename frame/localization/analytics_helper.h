// AnalyticsHelper: sends the app's design events, named by parts joined with ':'.
#pragma once

#include <optional>
#include <string>
#include <vector>

class AnalyticsHelper {
 public:
  // Joins the parts with ':' (an absent part counts as empty) and sends the result as one
  // design event: {"Audio", "Open", "HomeScreen"} -> "Audio:Open:HomeScreen".
  static void RegisterDesignEvent(const std::vector<std::optional<std::string>>& eventNameParts);
  // Sets up the analytics service with the keys of the environment variables
  // ZIBBO_ANALYTICS_GAME_KEY and ZIBBO_ANALYTICS_SECRET_KEY; without them it stays off.
  static void Initialize();
  // Points the plug-in bridge's design-event hook at RegisterDesignEvent. Call once at start.
  static void InstallPluginHook();
};
