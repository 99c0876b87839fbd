#include "engine/runtime/window.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_allocations.h"

namespace engine {
namespace {

KeyCode KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KeyCode::Control;
    default:
      return KeyCode::None;
  }
}

// SDL reports window coordinates with y down; the engine's screen has y up.
Vector2 FromWindow(int x, int y) {
  return Vector2(static_cast<float>(x), static_cast<float>(Screen::height() - y));
}

// Queues what Input needs of one SDL event.
void RouteToInput(const SDL_Event& e) {
  InputEvent in;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      in.kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::TouchDown
                : e.type == SDL_FINGERMOTION ? InputEvent::Kind::TouchMove
                                             : InputEvent::Kind::TouchUp;
      in.source = InputEvent::Source::Screen;
      in.id = static_cast<std::int64_t>(static_cast<std::uint64_t>(e.tfinger.touchId) * 1000003u ^
                                        static_cast<std::uint64_t>(e.tfinger.fingerId));
      in.position = Vector2(e.tfinger.x * Screen::width(), (1.0f - e.tfinger.y) * Screen::height());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events; the finger events already stand for them.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      in.kind =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
      in.id = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      in.position = FromWindow(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      in.kind = InputEvent::Kind::MouseMove;
      in.position = FromWindow(e.motion.x, e.motion.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      in.key = KeyFromSdl(e.key.keysym.sym);
      if (in.key == KeyCode::None) return;
      break;
    case SDL_TEXTINPUT:
      // SDL turns text input on with the video subsystem on desktops; input fields read it.
      in.kind = InputEvent::Kind::TextInput;
      in.text = e.text.text;
      break;
    default:
      return;
  }
  Input::QueueEvent(in);
}

}  // namespace

Window::~Window() {
  Close();
}

bool Window::Open(const std::string& title, int width, int height, bool fullscreen) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // Without a display SDL falls back to a driver whose windows nobody sees; only a caller
  // who names that driver in SDL_VIDEODRIVER gets one.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    Log::Error("No display to open the window on; run with --headless to go without one.");
    Close();
    return false;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The context attributes must be set before the window is made.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags | SDL_WINDOW_OPENGL);
  // Without GL the window still opens; the engine then draws nothing into it.
  if (!window_)
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
  if (!window_) {
    Log::Error(std::string("Could not open the window: ") + SDL_GetError());
    return false;
  }
  // A fullscreen window takes the desktop's size; touch and mouse positions are mapped
  // through the screen size, so it must be the window's real one.
  int w = width, h = height;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
  Screen::SetResolution(w, h, fullscreen);
  Clipboard::SetBackend(
      [] {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
      },
      [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  // Only a window opened full screen follows the screens' requests; a plain window keeps
  // the size it was given.
  if (fullscreen) {
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window_);
    Screen::fullScreenHandler = [sdlWindow](bool on) {
      SDL_SetWindowFullscreen(sdlWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    };
  }
  return true;
}

bool Window::PumpEvents(bool& focusLost, bool& focusGained) {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    RouteToInput(e);
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        focusLost = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        focusGained = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Screen::SetResolution(e.window.data1, e.window.data2, Screen::fullScreen());
    }
  }
  return open;
}

void Window::Close() {
  ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;
  Screen::fullScreenHandler = nullptr;
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (window_) Clipboard::SetBackend(nullptr, nullptr);
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

}  // namespace engine
