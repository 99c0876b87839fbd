// Keeps paths built from outside input (catalogue keys, file names, zip entries, stored
// rows) inside the folder they are meant for. Every such join goes through here.
#pragma once

#include <optional>
#include <string>

namespace engine {

class SafePath {
 public:
  // base/relative when relative is made only of normal "/"-separated parts ("Episode1/Scene01").
  // Refused with an error log, giving nullopt: absolute, empty, an empty part ("a//b",
  // a leading or trailing "/"), a "." or ".." part, a NUL, or a backslash.
  static std::optional<std::string> Join(const std::string& base, const std::string& relative);

  // True when path, once lexically normalised, is base or below it. Relative paths are taken
  // against the working folder. Symlinks are not resolved: use this on paths this code made.
  static bool IsInside(const std::string& base, const std::string& path);

  // The rule Join applies, without logging.
  static bool IsSafeRelative(const std::string& relative);
};

}  // namespace engine
