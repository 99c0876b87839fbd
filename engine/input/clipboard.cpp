/*
 * Passes the copied text through two optional callbacks held in one static Backend; where a
 * callback is empty, the call uses `local` instead, which installing or clearing a backend leaves
 * untouched.
 */
#include "engine/input/clipboard.h"

namespace engine {
namespace {

struct Backend {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
  std::string local;
};

Backend& B() {
  static Backend b;
  return b;
}

}  // namespace

std::string Clipboard::GetText() {
  return B().get ? B().get() : B().local;
}

void Clipboard::SetText(const std::string& text) {
  if (B().set)
    B().set(text);
  else
    B().local = text;
}

void Clipboard::SetBackend(std::function<std::string()> get,
                           std::function<void(const std::string&)> set) {
  B().get = std::move(get);
  B().set = std::move(set);
}

}  // namespace engine
