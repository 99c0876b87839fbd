/*
 * Drives three pieces of host UI: a button that loads a scene, a carousel of instruction tiles and
 * a confirmation window. The button passes an optional gate window and an optional leaves effect
 * before the scene loads. In the carousel the timer in Update and a tap both advance one index
 * through Next, and Show writes that index to the widgets. The window turns the back key into a
 * close with a false result.
 */
#include "scene_engine/host/host_controls.h"

#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frame/audio/audio_manager.h"
#include "toolkit/real_time.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

namespace {
constexpr float kTileSeconds = 5.0f;
bool InputSuspended() {
  return AudioManager::ExitEpisodeOpen() || AudioManager::SettingsWindowOpen();
}
}  // namespace

void GoToLevel::OnButtonClick() {
  if (UIWindow* gate = securityPanel.get()) {
    engine::Ref<GoToLevel> self(this);
    gate->OpenPanel([self](bool passed) {
      GoToLevel* button = self.get();
      // Tested when the gate closes, not when it opens: by then the button may be gone or another
      // window may be open.
      if (button && passed && !InputSuspended()) button->StartRoutine(button->ChangeScene());
    });
    return;
  }
  if (!InputSuspended()) StartRoutine(ChangeScene());
}

engine::Routine GoToLevel::ChangeScene() {
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->StartSpawning(true);
    co_await engine::Seconds(2);
    // The effect may have been destroyed during the 2 s wait, so the Ref is read again instead of
    // reusing leaves.
    if (LoadingLeavesBehaviourUI* still = loadingLeaves.get()) still->StopSpawning();
  }
  engine::SceneManager::LoadScene(levelName);
}

void EpisodeInstructionPanel::OnEnable() {
  currentIndex = 0;
  lastTimeChange = RealTime::time();
  Show();
}

void EpisodeInstructionPanel::Start() {
  Show();
  if (engine::ui::Button* tile = instructionTileImg.get())
    tile->onClick.Add(*this, [this] { Next(); });
}

void EpisodeInstructionPanel::Update() {
  if (RealTime::time() - lastTimeChange > kTileSeconds) Next();
}

void EpisodeInstructionPanel::Next() {
  // Restarting the timer here gives a tile reached by a tap its full 5 s as well.
  lastTimeChange = RealTime::time();
  if (instructionTiles.empty()) return;
  // Wraps to the first tile: with 3 tiles, index 2 gives (2 + 1) % 3 = 0.
  currentIndex = (currentIndex + 1) % static_cast<int>(instructionTiles.size());
  Show();
}

// The lists may differ in length: an index past the end of one shows no sprite or an empty text.
// Exactly the indicator at the index is on, so index 1 of 3 gives off, on, off.
void EpisodeInstructionPanel::Show() {
  size_t i = static_cast<size_t>(currentIndex);
  if (engine::ui::Button* tile = instructionTileImg.get())
    if (auto* image = tile->GetComponent<engine::ui::Image>())
      image->sprite = i < instructionTiles.size() ? instructionTiles[i] : nullptr;
  if (engine::ui::Text* text = instructionDescription.get())
    text->text = i < instructionDescriptions.size() ? instructionDescriptions[i] : std::string();
  for (size_t k = 0; k < instructionIndicators.size(); ++k)
    if (engine::ui::Toggle* toggle = instructionIndicators[k].get()) toggle->SetIsOn(k == i);
}

void EpisodeExitPopup::OnStartCore() {
  UIWindow::OnStartCore();
  BindConfirmationButtons();
}

void EpisodeExitPopup::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (enabled() && EscapePressed()) {
    // The result is stored before ClosePanel so that an earlier answer cannot stand when the
    // window closes.
    isEnabled = false;
    dialogResult = false;
    ClosePanel();
  }
}
