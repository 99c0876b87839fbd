#include "engine/runtime/window.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {

Window::~Window() {
  Close();
}

bool Window::Open(const std::string& title, int width, int height, bool fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) {
    Log::Error(std::string("Could not open the window: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool Window::PumpEvents(bool& focusLost, bool& focusGained) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        focusLost = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        focusGained = true;
    }
  }
  return open;
}

void Window::Close() {
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

}  // namespace engine
