// SecurityPanelLogic: the parental gate. Names three shapes drawn at random and closes with
// true once the four shape buttons have been tapped in exactly that order; dismissing it
// closes with false. A wrong sequence shakes the ticks row (on real time: the gate runs
// while time stands still) and the same shapes stay to be tapped again.
//
// The window's object must carry a screen-space text "ShapesToClick", an image
// "ProgressIndicator" with the tick toggles below it, and buttons "Square", "Diamond",
// "Triangle" and "Circle".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

class SecurityPanelLogic : public UIWindow {
 public:
  enum class Shape { Square = 0, Triangle = 1, Diamond = 2, Circle = 3 };
  static constexpr int kShapesToMatch = 3;
  // Longer lines of shape names break before the next name (counted in code points).
  static constexpr int kMaxLineLength = 22;

  float errorAnimationDuration = 1;
  float errorAnimationAmplitude = 10;
  engine::Ref<engine::ui::Button> squareButton, diamondButton, triangleButton, circleButton;
  engine::Ref<engine::ui::Text> textRenderer;
  int shapesToMatchCount = 0;  // read by nothing: the sequence always has three shapes
  std::array<Shape, kShapesToMatch> shapesToMatch{};
  std::vector<Shape> selectedShapes;
  engine::Ref<engine::ui::Image> progressIndicator;
  std::vector<engine::Ref<engine::ui::Toggle>> indicators;
  bool animateError = false;
  float errorAnimationStartTime = 0;
  bool started = false;
  std::optional<std::string> callerModuleName;

  static const char* NameOf(Shape shape);

  void OnStartCore() override;
  void OnUpdateCore() override;
  // Keeps the caller name of the previous opening.
  void OpenPanel(ClosedCallback onPanelClosedCallback) override;
  void OpenPanel(ClosedCallback onPanelClosedCallback, const std::string& callerModuleName);
  void ClosePanel() override;

  // The text that names the shapes: localized names joined as they are, a line break before
  // a name that would take the line past kMaxLineLength code points.
  static std::string ShapesText(const std::vector<std::string>& localizedNames);

 private:
  void DrawSequence();
  void ResetTicks();
  void OnShapeClicked(Shape shape);
  void SendEvent(const char* outcome);

  float restX_ = 0;
};
