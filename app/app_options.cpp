/*
 * Turns the words of the command line into an AppOptions in one pass from left to right, and
 * builds the help text. ParseAppOptions handles the plain flags first, then takes the following
 * word as the value of the options that need one. The first word it can't accept ends the parse
 * with no options and a message in `error`, which a successful parse leaves untouched. Numbers go
 * through WholeNumber, which only says yes or no, so the caller words the message.
 */
#include "app/app_options.h"

#include <charconv>
#include <limits>

#include "content/connection_info.h"

namespace {

// Sizes beyond this are no screen's and would only make the offscreen device fail later.
constexpr int kMaxSide = 16384;

std::optional<int> WholeNumber(std::string_view word, int low, int high) {
  int value = 0;
  const char* end = word.data() + word.size();
  auto [last, status] = std::from_chars(word.data(), end, value);
  // from_chars stops at the first character that is no digit, so "12px" reads 12 but leaves `last`
  // short of `end` and is refused. A number too big for int sets `status` instead of wrapping.
  if (word.empty() || status != std::errc() || last != end || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // The parse goes on after this, so a bad word later in the line still gives an error rather
      // than the help.
      o.help = true;
      continue;
    }
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--fullscreen") {
      o.fullscreen = true;
      continue;
    }
    // Each name here needs its own branch below: one without would reach the last else and be
    // stored as the screenshots folder.
    const bool takesValue = a == "--frames" || a == "--size" || a == "--data-dir" ||
                            a == "--scene" || a == "--script" || a == "--screenshots" ||
                            a == "--content-url" || a == "--profile" ||
                            a == "--seed";
    if (!takesValue) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    // Stepping `i` keeps the loop from reading the value as an option. An option given twice keeps
    // its last value.
    const std::string& v = args[++i];
    if (a == "--frames") {
      auto frames = WholeNumber(v, 1, std::numeric_limits<int>::max());
      if (!frames) {
        error = "--frames needs a whole number from 1, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = *frames;
    } else if (a == "--seed") {
      o.seed = WholeNumber(v, 0, std::numeric_limits<int>::max());
      if (!o.seed) {
        error = "--seed needs a whole number from 0, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      // The split is at the first 'x': "640x480x2" leaves "480x2" for the height, which
      // WholeNumber refuses, as it does the empty width of "x480".
      auto x = v.find('x');
      std::optional<int> w, h;
      if (x != std::string::npos) {
        w = WholeNumber(std::string_view(v).substr(0, x), 1, kMaxSide);
        h = WholeNumber(std::string_view(v).substr(x + 1), 1, kMaxSide);
      }
      if (!w || !h) {
        error = "--size needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxSide) +
                "), not '" + v + "'";
        return std::nullopt;
      }
      o.width = *w;
      o.height = *h;
    } else if (v.empty()) {
      // Stops an empty path, name or URL here, since main takes an empty string to mean that the
      // option wasn't given.
      error = a + " needs a value";
      return std::nullopt;
    } else if (a == "--data-dir") {
      o.dataDir = v;
    } else if (a == "--scene") {
      o.firstScene = v;
    } else if (a == "--script") {
      o.script = v;
    } else if (a == "--content-url") {
      if (!ConnectionInfo::IsContentUrl(v)) {
        error = "--content-url needs an http://, https:// or file:// URL, not '" + v + "'";
        return std::nullopt;
      }
      o.contentUrl = v;
    } else if (a == "--profile") {
      // The last colon splits, so a name may hold colons itself: "a:b:7" is the name "a:b" aged 7.
      // A colon in first place would leave no name and is refused.
      const size_t colon = v.rfind(':');
      std::optional<int> age;
      if (colon != std::string::npos && colon > 0)
        age = WholeNumber(std::string_view(v).substr(colon + 1), 0, 99);
      if (!age) {
        error = "--profile needs NAME:AGE (an age from 0 to 99), not '" + v + "'";
        return std::nullopt;
      }
      o.profileName = v.substr(0, colon);
      o.profileAge = *age;
    } else {
      o.screenshots = v;
    }
  }
  // Rules between options aren't checked here; main refuses --screenshots without --headless.
  return o;
}

std::string AppUsage(const std::vector<std::string>& sceneNames) {
  std::string text =
      "usage: zibbo [options]\n"
      "  --headless         run without a window\n"
      "  --frames N         run N frames, then exit\n"
      "  --size WxH         window or screen size in pixels (default 1280x800)\n"
      "  --fullscreen       a full-screen window\n"
      "  --data-dir DIR     where profiles and settings are kept\n"
      "  --scene NAME       the first scene (default SplashScreen)\n"
      "  --script FILE      play scripted input from FILE (JSON lines)\n"
      "  --screenshots DIR  with --headless: write every frame as DIR/frame-NNNN.png\n"
      "  --content-url URL  where the catalogue and packages come from (http, https or\n"
      "                     file URL; default the demo content folder beside the app)\n"
      "  --profile NAME:AGE select the profile NAME, aged AGE, before the first scene\n"
      "  --seed N           repeat the random choices of an earlier run with the same N\n"
      "  --help             this text\n"
      "scenes:";
  for (const std::string& name : sceneNames) text += " " + name;
  return text + "\n";
}
