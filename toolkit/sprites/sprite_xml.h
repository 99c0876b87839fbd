// Strict readers for the sprite configuration and blob index documents: elements matched
// by local name anywhere below the root, required attributes and the number and boolean
// forms the exporting tools write. Failures throw the caller's error type.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sprite_xml {

// Every element below `node` (not `node` itself) whose local name (the part after any
// "prefix:") is `localName`, in document order.
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, std::string_view localName);

// An optional integer: optional sign, surrounding white space, decimal digits, int range.
std::optional<int> ParseInt(std::string_view text);
// "true" or "false" in any letter case, surrounding white space allowed.
std::optional<bool> ParseBool(std::string_view text);

// Required attributes; throw Error(message) when missing or malformed.
template <class Error>
std::string RequiredText(const pugi::xml_node& element, const char* name);
template <class Error>
int RequiredInt(const pugi::xml_node& element, const char* name);
template <class Error>
bool RequiredBool(const pugi::xml_node& element, const char* name);

std::optional<std::string> OptionalText(const pugi::xml_node& element, const char* name);

}  // namespace sprite_xml

#include "toolkit/sprites/sprite_xml_inl.h"
