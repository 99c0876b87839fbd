/*
 * Maps case by widening UTF-8 to ICU's UTF-16 string, mapping that in place and converting it back
 * to UTF-8.
 */
#include "engine/text/text_case.h"

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace engine {

namespace {

icu::UnicodeString FromUtf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string ToUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

std::string ToUpperInvariant(std::string_view utf8) {
  icu::UnicodeString s = FromUtf8(utf8);
  // The root locale is passed explicitly, since ICU's overload without a locale follows the
  // process default.
  s.toUpper(icu::Locale::getRoot());
  return ToUtf8(s);
}

std::string ToLowerInvariant(std::string_view utf8) {
  icu::UnicodeString s = FromUtf8(utf8);
  s.toLower(icu::Locale::getRoot());
  return ToUtf8(s);
}

}  // namespace engine
