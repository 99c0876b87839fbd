/*
 * Turns pugixml's null attribute into an empty optional.
 */
#include "frame/xelement_extension.h"

std::optional<std::string> XElementExtension::SafeValueAttribute(const pugi::xml_node& element,
                                                                 const std::string& name) {
  // pugixml compares raw names, prefix included, so such names must be refused before the lookup.
  if (name.empty() || name == "xmlns" || name.find(':') != std::string::npos) {
    return std::nullopt;
  }
  const pugi::xml_attribute attribute = element.attribute(name.c_str());
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}
