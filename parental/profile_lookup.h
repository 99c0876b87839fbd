// Matching character pictures to kid profiles: a picture belongs to the first profile, in
// store order, whose UniqueName starts its object name ("ZibboProfile" is Zibbo's).
#pragma once

#include <string>
#include <vector>

#include "frame/profiles/profile_info.h"

namespace parental {

inline bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

inline ProfileInfo* ProfileOfPicture(std::vector<ProfileInfo>& profiles,
                                     const std::string& objectName) {
  for (ProfileInfo& p : profiles)
    if (p.UniqueName && StartsWith(objectName, *p.UniqueName)) return &p;
  return nullptr;
}

}  // namespace parental
