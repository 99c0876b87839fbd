/*
 * Walks pugixml trees by local name and turns attribute text into integers and booleans. Nothing
 * here throws for malformed text: the parsers return an empty optional, which the Required
 * templates turn into the caller's error. Both parsers trim first and must then consume all that
 * is left, so "12px" is refused rather than read as 12.
 */
#include "toolkit/sprites/sprite_xml.h"

#include <cctype>
#include <climits>

#include "frame/xelement_extension.h"

namespace sprite_xml {
namespace {

// Cuts at the first colon: "a:page" gives "page", and a name without a colon is returned whole.
std::string_view LocalName(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Appends a match before visiting its children, which gives document order. The walk also goes
// down into matches, so nested elements of the same name are all found.
void Collect(const pugi::xml_node& node, std::string_view localName,
             std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (LocalName(child.name()) == localName) out.push_back(child);
    Collect(child, localName, out);
  }
}

std::string_view Trim(std::string_view text) {
  // The cast matters because std::isspace is undefined for negative values, which bytes above 127
  // have where char is signed.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, std::string_view localName) {
  std::vector<pugi::xml_node> out;
  Collect(node, localName, out);
  return out;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Blank text and a lone sign both end here.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps value far from overflow, however long the text. The extra 1
    // lets 2147483648 through so that "-2147483648" parses; without the minus sign the range check
    // below refuses it.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  // Only a is lowered, so b must already be lower case.
  auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
  };
  if (equalsIgnoreCase(text, "true")) return true;
  if (equalsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<std::string> OptionalText(const pugi::xml_node& element, const char* name) {
  return XElementExtension::SafeValueAttribute(element, name);
}

}  // namespace sprite_xml
