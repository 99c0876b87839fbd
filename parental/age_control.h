// AgeControl: the age picker of the profile screen. Its toggles are named "Age" followed by
// the age number; exactly the toggle of the chosen age is on, and the hint arrow
// "FillAgeArrow" shows while no age is chosen (-1).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Image;
class Toggle;
}  // namespace engine::ui

class AgeControl : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Toggle>> buttons;
  engine::Ref<engine::ui::Image> fillAgeIndicator;
  int selectedAge = -1;

  void Awake() override;
  int GetSelectedAge() const { return selectedAge; }
  void SetSelectedAge(int age, bool playSound);
  // A toggle's value change.
  void OnButtonClick(engine::ui::Toggle& toggle, bool on);

 private:
  void SetButtonsState();
  bool created_ = false;
};
