// What the app may ask of the device and the operating system: the user's language,
// whether a network is reachable, opening a web or mail link, and version and model strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Numbers match what stored settings and logs have always used: do not renumber.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Device {
 public:
  // The user's preferred language as a locale tag ("pt_BR.UTF-8", "ko-KR", "C"): the test
  // override, else the first of SDL's preferred locales once SDL is initialised, else the
  // first non-empty of LC_ALL, LC_MESSAGES and LANG; "" when none is known.
  static std::string Language();
  // The two-letter lower-case ISO 639-1 code of Language(); "" when unknown ("C", "POSIX").
  static std::string LanguageCode();
  // "pt_BR.UTF-8" -> "pt", "ko-KR" -> "ko", "DE" -> "de", "C" / "POSIX" / "" -> "".
  static std::string LanguageCodeOf(std::string_view locale);
  // Tests: a locale tag to report instead of the system's; nullopt restores the system's.
  static void SetLanguageOverride(std::optional<std::string> locale);

  // A desktop has no carrier network: an interface that is up, running and not loopback
  // counts as a local network. This says nothing about whether a server answers.
  static NetworkReachability InternetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

  // Opens an http, https or mailto URL with the desktop's handler (xdg-open, started
  // without a shell, the URL as its one argument). Anything else, or a URL holding control
  // characters, is refused with an error log. True when the handler was started (or
  // recorded); whether it managed to open the URL is not known.
  static bool OpenURL(const std::string& url);
  // Tests: while on, OpenURL records the command line it would run instead of running it.
  static void SetRecordOpenedURLs(bool record);
  static std::vector<std::vector<std::string>> RecordedOpenURLCommands();

  // The app's version string; the app sets it from its settings at start.
  static std::string AppVersion();
  static void SetAppVersion(std::string version);
  // "<system> <release>" from uname, e.g. "Linux 6.1.0-13-amd64".
  static std::string OperatingSystem();
  static std::string DeviceModel();

  // Clears every override and recording.
  static void ResetForTests();
};

}  // namespace engine
