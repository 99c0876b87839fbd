/*
 * Opens the help, options, audio and speech features from their buttons and runs the volume popup.
 * Slider moves go to the AudioManager at once and only set a flag, while analytics waits until the
 * popup closes. The help and audio buttons do nothing while the exit or settings window is open.
 */
#include "parental/popup_buttons.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/slider.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/plugin/speech_recognition.h"
#include "parental/confirmation_panels.h"

std::string AudioPopup::VolumeLevel(float volume) {
  // The bounds are checked in rising order and each upper bound is exclusive: 0.04 is "Off", 0.25
  // is already "Q2", and 0.75 and above is "Q4".
  if (volume < 0.05f) return "Off";
  if (volume < 0.25f) return "Q1";
  if (volume < 0.5f) return "Q2";
  if (volume < 0.75f) return "Q3";
  return "Q4";
}

void AudioPopup::OnStartCore() {
  UIWindow::OnStartCore();
  // Its "Cancel" button closes it as the back key does.
  BindConfirmationButtons();
  for (auto* slider : GetComponentsInChildren<engine::ui::Slider>(true)) {
    if (!musicSlider && slider->sceneObject().name == "MusicSlider")
      musicSlider = engine::Ref<engine::ui::Slider>(slider);
    if (!sfxSlider && slider->sceneObject().name == "SfxSlider")
      sfxSlider = engine::Ref<engine::ui::Slider>(slider);
  }
  AudioManager* audio = Singleton<AudioManager>::Instance();
  if (engine::ui::Slider* s = musicSlider.get()) {
    // The current volume is put in silently and before the listener is added, so that setting up
    // the slider does not count as a change by the user.
    if (audio) s->SetValueWithoutNotify(audio->musicVolume);
    s->onValueChanged.Add(*this, [this](float v) {
      musicChanged = true;
      if (AudioManager* a = Singleton<AudioManager>::Instance()) a->SetMusicVolume(v);
    });
  }
  if (engine::ui::Slider* s = sfxSlider.get()) {
    if (audio) s->SetValueWithoutNotify(audio->sfxVolume);
    s->onValueChanged.Add(*this, [this](float v) {
      sfxChanged = true;
      if (AudioManager* a = Singleton<AudioManager>::Instance()) a->SetSfxVolume(v);
      // Played after the new volume is set, so that the user hears the level just chosen.
      AudioExtensions::PlaySound(static_cast<engine::Component*>(this), true);
    });
  }
}

void AudioPopup::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (IsOpened()) CloseOnEscapeAlways();
}

void AudioPopup::OnDestroyCore() {
  UIWindow::OnDestroyCore();
}

void AudioPopup::OpenPanel(ClosedCallback callback) {
  UIWindow::OpenPanel(std::move(callback));
}

void AudioPopup::ClosePanel() {
  UIWindow::ClosePanel();
  AudioManager* audio = Singleton<AudioManager>::Instance();
  if (!audio) return;
  // Reports the final level once per closing, however often the slider moved, and nothing for a
  // slider left alone. Clearing the flags below keeps the next closing from reporting the same
  // change again.
  if (musicChanged) AnalyticsHelper::RegisterDesignEvent({"Audio", "Music", VolumeLevel(audio->musicVolume)});
  if (sfxChanged) AnalyticsHelper::RegisterDesignEvent({"Audio", "Sfx", VolumeLevel(audio->sfxVolume)});
  musicChanged = sfxChanged = false;
}

void HelpButtonHandler::OnButtonClick() {
  if (AudioManager::ExitEpisodeOpen() || AudioManager::SettingsWindowOpen()) return;
  engine::SceneObject* options = engine::SceneObject::Find("Options");
  if (options) options->SetActive(false);
  AnalyticsHelper::RegisterDesignEvent(
      {"Game Help", "Open", engine::SceneManager::activeSceneName()});
  // The Options object is hidden while help is open. The callback carries a reference to it and
  // tests it on closing, since the object may be missing or already destroyed.
  if (GameHelpPopup* popup = helpPopup.get())
    popup->OpenPanel([kept = options ? engine::Ref<engine::SceneObject>(options)
                                     : engine::Ref<engine::SceneObject>()](bool) {
      if (kept) kept->SetActive(true);
    });
}

void OptionsButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  // The animator is looked up on the direct parent only; without one, clicks have no effect.
  if (engine::Transform* parent = transform().parent())
    parentAnimator = engine::Ref<engine::Animator>(parent->sceneObject().GetComponent<engine::Animator>());
}

void OptionsButtonHandler::OnButtonClick() {
  engine::Log::Info("LOOOL");
  engine::Animator* animator = parentAnimator.get();
  if (!animator) return;
  const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  // The state decides the direction, so no separate open flag can get out of step. Clicks in any
  // other state, such as a running transition, are ignored.
  if (state.IsName("Closed"))
    animator->SetTrigger("Open");
  else if (state.IsName("Opened"))
    animator->SetTrigger("Close");
}

void AudioButtonHandler::OnButtonClick() {
  if (AudioManager::ExitEpisodeOpen() || AudioManager::SettingsWindowOpen()) return;
  AnalyticsHelper::RegisterDesignEvent({"Audio", "Open", engine::SceneManager::activeSceneName()});
  if (AudioPopup* popup = audioPopup.get()) popup->OpenPanel([](bool) {});
}

void SpeechRecognitionButtonHandler::OnButtonClick() {
  Tollivar::SpeechRecognition::StartRecognition();
}
