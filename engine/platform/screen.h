// The size of the screen (the window, or the headless frame) in pixels.
#pragma once

#include <functional>

namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static bool fullScreen() { return fullScreen_; }
  // A screen's wish to fill the display. Only a window that was opened full screen acts on
  // it (a phone always is); without a handler (headless, a plain window) it does nothing.
  static void RequestFullScreen(bool on) {
    if (fullScreenHandler) fullScreenHandler(on);
  }
  static inline std::function<void(bool)> fullScreenHandler;
  // Set by the runtime when the window opens or changes size; tests set it directly.
  static void SetResolution(int w, int h, bool fullscreen = false) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    fullScreen_ = fullscreen;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 800;
  static inline bool fullScreen_ = false;
};

}  // namespace engine
