#include "engine/text/text_case.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, InvariantMappingUsesFullRootLocaleRules) {
  struct Case {
    const char* input;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"stra\u00DFe", "STRASSE", "stra\u00DFe"},
      // Turkish rules are not applied: dotless i upper-cases to plain I, and i stays dotted.
      {"\u0131", "I", "\u0131"},
      {"i", "I", "i"},
      {"I", "I", "i"},
      {"\u0130", "\u0130", "i\u0307"},
      {"\u00C9t\u00E9 123", "\u00C9T\u00C9 123", "\u00E9t\u00E9 123"},
      {"", "", ""},
      {"a\xFF", "A\uFFFD", "a\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ToUpperInvariant(c.input), c.upper) << c.input;
    EXPECT_EQ(engine::ToLowerInvariant(c.input), c.lower) << c.input;
  }
}

}  // namespace
