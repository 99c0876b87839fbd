// The newsletter form's e-mail check: the whole address must match the form's pattern (a
// quoted or dotted local part, then a bracketed address literal or dotted domain labels
// ending in two to six letters). Word characters are those of every script, as the pattern
// was written for.
#pragma once

#include <string>

namespace parental {

bool IsMailValid(const std::string& address);

}  // namespace parental
