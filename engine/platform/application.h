// Application: quitting the app from code. Quit asks the running engine to stop at the end
// of the frame; routines that asked check isQuitting and end instead of starting new work in
// the frames that remain.
#pragma once

namespace engine {

class Application {
 public:
  Application() = delete;

  // Asks the current engine to stop after this frame; without an engine it only sets the flag.
  static void Quit();
  // True once Quit was asked of the current engine (or, without one, at all).
  static bool isQuitting();
};

}  // namespace engine
