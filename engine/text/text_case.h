// Culture-independent case mapping of UTF-8 text (ICU, root locale): full mappings, so a
// string may change length ("ß" upper-cases to "SS"), and no Turkish or Lithuanian rules.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Ill-formed UTF-8 in the input comes out as U+FFFD.
std::string ToUpperInvariant(std::string_view utf8);
std::string ToLowerInvariant(std::string_view utf8);

}  // namespace engine
