// Clipboard: the text the user copied. The window reads and writes the desktop's clipboard;
// without a window (headless runs, tests) it is a text kept in the process.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
 public:
  static std::string GetText();
  static void SetText(const std::string& text);
  // Installed by the window while it is open; cleared when it closes.
  static void SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace engine
