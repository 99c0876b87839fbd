/*
 * Answers questions about the user's language, the network and the system, and opens links by
 * starting another process. One mutex guards the app version, the test overrides and the recorded
 * commands; Language and InternetReachability look for an override first and ask the system only
 * when there is none. The lock is released before slower work such as listing interfaces or
 * starting a process. OpenURL checks the scheme before the URL becomes a command argument.
 */
#include "engine/platform/device.h"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that the handler inherits
// the app's environment.
extern char** environ;

namespace engine {
namespace {

// Used until the app sets the version of its environment.
constexpr const char* kDefaultAppVersion = "0.1";

struct DeviceState {
  std::mutex mutex;
  // An empty optional means no override, which differs from an override of "": that one is
  // returned as it is.
  std::optional<std::string> language;
  std::optional<NetworkReachability> reachability;
  bool recordOpenedURLs = false;
  std::vector<std::vector<std::string>> recordedCommands;
  std::string appVersion = kDefaultAppVersion;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, and a plain char may be negative for
  // non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives "pt-BR" for a first entry with a country and "pt" for one without. An empty result sends
// Language on to the environment.
std::string SdlPreferredLocale() {
  // SDL answers only once it is initialised; before that the environment is the truth.
  if (SDL_WasInit(0) == 0) return {};
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string tag;
  if (locales[0].language) {
    tag = locales[0].language;
    if (locales[0].country) tag += std::string("-") + locales[0].country;
  }
  // The list is a single allocation owned by the caller; tag already holds copies of its strings.
  SDL_free(locales);
  return tag;
}

// An empty variable counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8" the loop goes on to
// LANG, unless LC_MESSAGES has a value.
std::string EnvironmentLocale() {
  // POSIX precedence for message texts.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

bool HasControlCharacter(const std::string& text) {
  // Read as unsigned, UTF-8 bytes from 0x80 up are not mistaken for values below 0x20.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The lower-case scheme of an absolute URL, or "" when it has none.
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return Lower(std::string_view(url).substr(0, colon));
}

bool IsOpenableURL(const std::string& url) {
  std::string scheme = SchemeOf(url);
  if (scheme.empty()) return false;
  // Lowering the case keeps the length, so size + 1 skips the scheme and its colon: for
  // "mailto:x", 6 + 1 leaves "x".
  std::string_view rest = std::string_view(url).substr(scheme.size() + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "mailto") return !rest.empty();
  return false;
}

// Control characters would let a URL forge lines in the log.
std::string Printable(const std::string& text) {
  std::string out = text.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

bool Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // argv borrows the strings of command, so command must stay unchanged until the spawn call
  // returns. The cast only meets the C signature.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The program is looked up in PATH. The call returns the error number instead of setting errno,
  // so rc is what strerror gets.
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Error(std::string("OpenURL: could not start ") + command[0] + ": " + std::strerror(rc));
    return false;
  }
  // Reaped off the main thread: the handler may stay until the browser is closed.
  std::thread([pid] {
    int status = 0;
    // Without this wait the ended child would stay a zombie. A signal can interrupt it with EINTR,
    // in which case it is tried again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::string Device::Language() {
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.language) return *s.language;
  }
  std::string sdl = SdlPreferredLocale();
  if (!sdl.empty()) return sdl;
  return EnvironmentLocale();
}

std::string Device::LanguageCode() {
  return LanguageCodeOf(Language());
}

std::string Device::LanguageCodeOf(std::string_view locale) {
  // For "pt_BR.UTF-8" end is 2; without a separator it is npos, and substr takes the whole text.
  size_t end = locale.find_first_of("_-.@");
  std::string_view language = locale.substr(0, end);
  // Two letters, or three for a language that has no two-letter code. "C" and "POSIX"
  // name no language.
  if (language.size() < 2 || language.size() > 3) return {};
  for (char c : language)
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
  return Lower(language);
}

void Device::SetLanguageOverride(std::optional<std::string> locale) {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.language = std::move(locale);
}

NetworkReachability Device::InternetReachability() {
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.reachability) return *s.reachability;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning(std::string("Network interfaces could not be listed: ") + std::strerror(errno));
    return NetworkReachability::NotReachable;
  }
  bool reachable = false;
  for (ifaddrs* it = list; it && !reachable; it = it->ifa_next) {
    // An interface can be listed without an address, and reading its family would then follow a
    // null pointer.
    if (!it->ifa_addr) continue;
    int family = it->ifa_addr->sa_family;
    // Linux also lists link-level entries; counting them would make an interface without an IP
    // address look reachable.
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = it->ifa_flags;
    reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                   : NetworkReachability::NotReachable;
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.reachability = reachability;
}

bool Device::OpenURL(const std::string& url) {
  if (HasControlCharacter(url) || !IsOpenableURL(url)) {
    // The refused text may hold the very control characters it was refused for, so it is logged
    // through Printable.
    Log::Error("OpenURL refused '" + Printable(url) +
               "': only http, https and mailto links are opened");
    return false;
  }
  std::vector<std::string> command{"xdg-open", url};
  {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.recordOpenedURLs) {
      // The move is harmless to Spawn below, since this branch returns.
      s.recordedCommands.push_back(std::move(command));
      return true;
    }
  }
  return Spawn(command);
}

void Device::SetRecordOpenedURLs(bool record) {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Switching recording off keeps the commands recorded so far; ResetForTests clears them.
  s.recordOpenedURLs = record;
}

std::vector<std::vector<std::string>> Device::RecordedOpenURLCommands() {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.recordedCommands;
}

std::string Device::AppVersion() {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.appVersion;
}

void Device::SetAppVersion(std::string version) {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.appVersion = std::move(version);
}

std::string Device::OperatingSystem() {
  utsname info{};
  // When uname fails, info holds no usable names, so a fixed one is returned without a release.
  if (uname(&info) != 0) return "Linux";
  return std::string(info.sysname) + " " + info.release;
}

std::string Device::DeviceModel() {
  return "Linux desktop";
}

void Device::ResetForTests() {
  DeviceState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.language.reset();
  s.reachability.reset();
  s.recordOpenedURLs = false;
  s.recordedCommands.clear();
  s.appVersion = kDefaultAppVersion;
}

}  // namespace engine
