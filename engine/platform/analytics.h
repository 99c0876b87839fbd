// The analytics service as a local sink: design events are logged as information and kept
// in memory for tests. Nothing is sent anywhere and no key is ever written to the log.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DesignEvent {
  std::string name;  // parts joined with ':' by the caller, e.g. "Audio:Open:HomeScreen"
  std::optional<float> value;
};

class Analytics {
 public:
  // Marks the service as set up when both keys are given; without them it logs a warning
  // and stays off. The keys are checked for presence only and not kept.
  static void Initialize(const std::string& gameKey, const std::string& secretKey);
  static bool IsInitialized();

  // Events are kept whether or not Initialize ran; only the newest kMaxKeptEvents stay.
  static void AddDesignEvent(const std::string& eventName);
  static void AddDesignEvent(const std::string& eventName, float value);

  static constexpr size_t kMaxKeptEvents = 10000;
  static std::vector<DesignEvent> Events();
  static void ResetForTests();
};

}  // namespace engine
