#include "frame/xelement_extension.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

TEST(XElementExtensionTest, SafeValueAttribute) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      R"(<sprite xmlns:x="urn:x" name="leaf" empty="" x:frame="3" xmlns="urn:d"/>)"));
  const pugi::xml_node sprite = doc.child("sprite");

  struct Case {
    const char* attribute;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"name", "leaf"},          {"empty", ""}, {"missing", std::nullopt},
      {"frame", std::nullopt},    // only a namespaced attribute of that local name
      {"x:frame", std::nullopt},  // names are taken in no namespace
      {"xmlns", std::nullopt},    // a namespace declaration, not an attribute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XElementExtension::SafeValueAttribute(sprite, c.attribute), c.expected)
        << c.attribute;
  }
  EXPECT_EQ(XElementExtension::SafeValueAttribute(pugi::xml_node(), "name"), std::nullopt);
}

}  // namespace
