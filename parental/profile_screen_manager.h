// ProfileScreenManager: the profile screen. A carousel of the five character pictures (slot
// 2 is the centre), the child's name, the age picker and Confirm. Confirming makes the
// centre profile the selected one, marks it created, stores the typed name and the chosen
// age and goes to "HomeScreen" (or, embedded in the profile popup, calls ConfirmAction).
// On the first start (no selected profile) the home and parental buttons are hidden and the
// back key asks whether to quit.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
class AgeControl;
class LoadingLeavesBehaviourUI;
class QuitConfirmationPanelLogic;
struct ProfileInfo;

class ProfileScreenManager : public UILayer {
 public:
  using Button = engine::ui::Button;

  engine::Ref<QuitConfirmationPanelLogic> quitConfirmPanel;
  engine::Ref<AgeControl> ageControl;
  engine::Ref<Button> homeBtn;
  engine::Ref<Button> parentalBtn;
  engine::Ref<engine::ui::InputField> profileName;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;
  std::function<void()> ConfirmAction;
  engine::Ref<Button> zibbo, kelo, tamsel, pennoth, quillet;
  std::array<engine::Ref<Button>, 5> profileButtons;
  engine::Ref<Button> prevButton, nextButton;
  engine::Ref<Button> selectedButton;
  engine::Ref<Button> confirmButton;
  engine::Ref<engine::ui::Text> confirmButtonCaption;
  bool FirstStart = false;

  static constexpr int kCentre = 2;

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;

  void RefreshIconStatus();
  void SetSelectedButton(const std::string& profileNameToSelect);
  // The profile of the centre picture; null when the store has none for it.
  ProfileInfo* GetSelectedProfile();
  void OnArrowButtonClick(Button* button);
  void OnPictureClick(Button* sender);
  // True while a confirmation runs: further taps on Confirm are ignored.
  bool IsConfirming() const { return confirming_; }

 private:
  void SwapButtons(int first, int second);
  int SlotOf(const Button* button) const;
  void ShowCentreProfile();
  void OnConfirmTapped();
  engine::Routine OnConfirmClicked();
  engine::Routine ChangeScene();
  bool confirming_ = false;
  bool started_ = false;
};
