// Documents nested far deeper than any reader accepts, for the nesting-limit tests.
#pragma once

#include <string>

namespace test_support {

// An object tree `levels` objects deep in the scene shape: {"name": "n", "children": [...]}.
inline std::string DeepSceneJson(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// `levels` nested elements named `name` below a root element `root`.
inline std::string DeepXml(int levels, const std::string& root = "r",
                           const std::string& name = "a") {
  std::string text = "<" + root + ">";
  for (int i = 0; i < levels; ++i) text += "<" + name + ">";
  for (int i = 0; i < levels; ++i) text += "</" + name + ">";
  return text + "</" + root + ">";
}

}  // namespace test_support
