// Facade of the native text-box overlay. Screens set the four hooks for the overlay to call;
// no overlay exists in this build, so the edit calls do nothing and the hooks are never called.
#pragma once

#include <functional>
#include <string>

namespace Tollivar {

class XamlTextBoxOverlay {
 public:
  static inline std::function<void(const std::string& text)> TextChangedHandler;
  static inline std::function<void()> TextEditEnded;
  static inline std::function<void(const std::string& text)> EmailTextChangedHandler;
  static inline std::function<void()> EmailTextEditEnded;

  static float KeyboardHeight() { return keyboardHeight; }

  // Each posts an empty action to the user-interface thread when a dispatcher is set.
  static void StartEmailEdit();
  // The text is not passed on: the native overlay keeps its own.
  static void SetEmailText(const std::string& text);

 private:
  static inline float keyboardHeight = 540;
};

}  // namespace Tollivar
