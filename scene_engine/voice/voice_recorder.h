// Voice recording is switched off in this app: VoiceRecorder keeps the interface the hosts
// call and never records; HideIfDisableRecordAudio hides the recording controls;
// VoiceRecordPopup is the popup of a finished recording; SavWav names recording files.
#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
}

class VoiceRecorder : public engine::Behaviour {
 public:
  // The hosts call it for every scene they load; there is nothing to record.
  void SetRecordFileKey(const std::string& newRecordFileKey) { lastKey_ = newRecordFileKey; }
  static bool IsRecording() { return isRecording || isRecordingInButtonClick; }
  // The key the host gave last, for tests and tools.
  const std::string& recordFileKey() const { return lastKey_; }

 private:
  static inline bool isRecording = false;
  static inline bool isRecordingInButtonClick = false;
  std::string lastKey_;
};

class HideIfDisableRecordAudio : public engine::Behaviour {
 public:
  void Start() override { sceneObject().SetActive(false); }
};

class VoiceRecordPopup : public UIWindow {
 public:
  // Stores the key and opens the window.
  void OpenPanel(const std::string& recordFileKey, ClosedCallback onPanelClosedCallback);
  void OnStartCore() override;
  void OnUpdateCore() override;

 private:
  void DeleteRecording();
  engine::Ref<engine::ui::Button> shareButton;
  engine::Ref<engine::ui::Button> deleteRecordButton;
  std::string recordFileKey;
};

class SavWav {
 public:
  SavWav() = delete;
  // The recording's path in the persistent-data folder, ".wav" appended unless the name
  // already ends with it in any case. A name that would leave that folder (separators,
  // "..") gives none, with an error log.
  static std::optional<std::string> GetFileFullPath(const std::string& filename);
};
