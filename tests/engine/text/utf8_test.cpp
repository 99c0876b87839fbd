/*
 * Checks UTF-8 decoding and encoding against fixed byte strings, including malformed input, which
 * turns into replacement characters instead of failing.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::DecodeUtf8;
using engine::EncodeUtf8;

constexpr char32_t R = engine::kReplacementCharacter;

// A cut-off but valid start counts as one bad part: F0 9F 98 gives one R. In E0 80 AF the 80 may
// not follow E0, so the three bytes give three. Literals are split after an escape because a
// following "a" or "b" would be read as another hex digit.
TEST(Utf8, DecodesWellFormedAndReplacesEachBadSubpart) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"ascii", "Ab 1", U"Ab 1"},
      {"two three four bytes", "\xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00DF\u20AC\U0001F600"},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"truncated in the middle keeps the next character",
       "\xE2\x82"
       "a",
       {R, U'a'}},
      {"truncated at the end", "x\xF0\x9F\x98", {U'x', R}},
      {"overlong two-byte form", "\xC0\xAF", {R, R}},
      {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead bytes", "\xFE\xFF", {R, R}},
      {"embedded nul stays", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
  }
}

TEST(Utf8, EncodeRoundTripsAndReplacesNonScalarValues) {
  const std::u32string text = U"a\u00DF\u20AC\U0001F600\U0010FFFF";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  // A surrogate and a value above U+10FFFF both become EF BF BD, the encoding of U+FFFD.
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
