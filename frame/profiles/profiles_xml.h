// The stored text of the profile array: the XML shape the app has always stored (declared
// "utf-16" because it was produced as an in-memory string, held as UTF-8 here), so values
// written by earlier versions read back and are written again unchanged.
#pragma once

#include <string>
#include <vector>

#include "frame/profiles/profile_info.h"

class ProfilesXml {
 public:
  // Characters XML cannot hold (control characters, broken UTF-8) are dropped from strings
  // so that the text always reads back. Throws std::runtime_error when a date has no local
  // time on this system.
  static std::string Write(const std::vector<ProfileInfo>& profiles);

  // Throws std::runtime_error naming the first problem: text that is not XML, another root
  // element, a value that does not parse. Unknown elements are ignored, a missing one leaves
  // its member at its default, and dates come back as the instant they name.
  static std::vector<ProfileInfo> Read(const std::string& text);
};
