// Reads XML attributes without failing when they are missing.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>

class XElementExtension {
 public:
  // The value of the element's attribute of that name in no namespace: none when the element
  // has no such attribute, "" when it is present and empty. A prefixed attribute (x:name) is
  // a different attribute, so a name containing ':' or a namespace declaration finds none.
  static std::optional<std::string> SafeValueAttribute(const pugi::xml_node& element,
                                                       const std::string& name);
};
