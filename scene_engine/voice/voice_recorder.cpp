/*
 * Ties the popup's buttons and the Escape key to closing with a result: DeleteRecording closes
 * with true, sharing and Escape with false. The key stored by OpenPanel chooses the file to
 * delete, through the path that SavWav builds.
 */
#include "scene_engine/voice/voice_recorder.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/storage/safe_path.h"
#include "engine/text/text_case.h"
#include "engine/ui/button.h"

void VoiceRecordPopup::OpenPanel(const std::string& key, ClosedCallback callback) {
  recordFileKey = key;
  UIWindow::OpenPanel(std::move(callback));
}

void VoiceRecordPopup::OnStartCore() {
  UIWindow::OnStartCore();
  shareButton = FindButtonBelow("Share");
  deleteRecordButton = FindButtonBelow("DeleteRecording");
  // The click handlers hold a Ref and check it, so a click that comes after the popup is gone does
  // nothing.
  engine::Ref<VoiceRecordPopup> self(this);
  if (engine::ui::Button* share = shareButton.get())
    share->onClick.Add(*this, [self] {
      if (VoiceRecordPopup* popup = self.get()) {
        popup->dialogResult = false;
        popup->ClosePanel();
      }
    });
  if (engine::ui::Button* remove = deleteRecordButton.get())
    remove->onClick.Add(*this, [self] {
      if (VoiceRecordPopup* popup = self.get()) popup->DeleteRecording();
    });
}

void VoiceRecordPopup::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (enabled() && EscapePressed()) {
    isEnabled = false;
    dialogResult = false;
    ClosePanel();
  }
}

void VoiceRecordPopup::DeleteRecording() {
  // A refused key gives no path, so nothing on disk is touched. The error_code overload keeps a
  // failed removal from throwing.
  if (std::optional<std::string> path = SavWav::GetFileFullPath(recordFileKey)) {
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);  // a missing file is no error
  }
  dialogResult = true;
  ClosePanel();
}

std::optional<std::string> SavWav::GetFileFullPath(const std::string& filename) {
  // A recording is one file directly in the data folder: a key naming a sub-folder is
  // refused too.
  if (filename.find_first_of("/\\") != std::string::npos) {
    engine::Log::Error("A recording name must not hold a path separator: " + filename);
    return std::nullopt;
  }
  std::string name = filename;
  // Only the test is lowered, not the name: "song" becomes "song.wav", while "song.WAV" stays as
  // it is.
  if (!engine::ToLowerInvariant(name).ends_with(".wav")) name += ".wav";
  return engine::SafePath::Join(engine::Paths::PersistentDataPath(), name);
}
