// The desktop window (SDL2): it opens (ready for an OpenGL ES 3.0 context, which the GL
// device makes on it), pumps events and closes.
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
  // The SDL_Window, made for OpenGL ES 3.0 when the system offers it; null when closed.
  void* sdlWindow() const { return window_; }

 private:
  void* window_ = nullptr;
  bool sdlStarted_ = false;
};

}  // namespace engine
