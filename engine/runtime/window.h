// The desktop window (SDL2). Drawing into it comes with the GL device; for now it shows
// the frame loop's life: it opens, pumps events and closes.
#pragma once

#include <string>

namespace engine {

class Window {
 public:
  ~Window();
  // Opens a window; false (with an error log) when no display is available.
  bool Open(const std::string& title, int width, int height, bool fullscreen);
  // Handles pending events; returns false once the user closed the window.
  bool PumpEvents(bool& focusLost, bool& focusGained);
  void Close();

 private:
  void* window_ = nullptr;
  bool sdlStarted_ = false;
};

}  // namespace engine
