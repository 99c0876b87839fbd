// Template bodies of sprite_xml.h.
#pragma once

#include <string>

namespace sprite_xml {

// Adds the throwing layer over the optional readers. The integer and boolean forms fetch their
// text through RequiredText first, so a missing attribute and a malformed one produce different
// messages. Error can be any type constructible from a std::string.
template <class Error>
std::string RequiredText(const pugi::xml_node& element, const char* name) {
  std::optional<std::string> value = OptionalText(element, name);
  if (!value)
    throw Error(std::string("Missing attribute \"") + name + "\" on element <" + element.name() +
                ">");
  return *value;
}

template <class Error>
int RequiredInt(const pugi::xml_node& element, const char* name) {
  // Kept in a local because the message below quotes the text as it was read, before ParseInt
  // trims its own view.
  std::string text = RequiredText<Error>(element, name);
  std::optional<int> value = ParseInt(text);
  if (!value)
    throw Error(std::string("Attribute \"") + name + "\" on element <" + element.name() +
                "> is not an integer: \"" + text + "\"");
  return *value;
}

template <class Error>
bool RequiredBool(const pugi::xml_node& element, const char* name) {
  std::string text = RequiredText<Error>(element, name);
  std::optional<bool> value = ParseBool(text);
  if (!value)
    throw Error(std::string("Attribute \"") + name + "\" on element <" + element.name() +
                "> is not a boolean: \"" + text + "\"");
  return *value;
}

}  // namespace sprite_xml
