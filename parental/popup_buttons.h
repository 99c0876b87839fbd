// The help, options, audio and speech buttons and the audio-volume popup.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

namespace engine {
class Animator;
namespace ui {
class Slider;
}
}  // namespace engine
class GameHelpPopup;

class AudioPopup : public UIWindow {
 public:
  // Both sliders may be assigned beforehand; OnStartCore searches the children by name only for
  // those still empty.
  engine::Ref<engine::ui::Slider> musicSlider;
  engine::Ref<engine::ui::Slider> sfxSlider;
  // Set by the slider listeners and cleared in ClosePanel once the levels are reported, so each
  // flag covers the time since the last report.
  bool musicChanged = false;
  bool sfxChanged = false;

  // "Off" below 0.05, else "Q1" to "Q4" by quarters.
  static std::string VolumeLevel(float volume);

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;
  void OpenPanel(ClosedCallback callback) override;
  // Closes the window first, then sends the analytics for the sliders that were moved.
  void ClosePanel() override;
};

class HelpButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<GameHelpPopup> helpPopup;
  void OnButtonClick() override;
};

class OptionsButtonHandler : public UIButtonHandlerBase {
 public:
  // Filled from the parent object at start. Its "Closed" and "Opened" states decide what a click
  // does.
  engine::Ref<engine::Animator> parentAnimator;
  void OnStartCore() override;
  void OnButtonClick() override;
};

class AudioButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<AudioPopup> audioPopup;
  void OnButtonClick() override;
};

class SpeechRecognitionButtonHandler : public UIButtonHandlerBase {
 public:
  void OnButtonClick() override;
};
