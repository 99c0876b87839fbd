// ClipState: one named clip of a VideoClipStateMachine, with its file, its looping flag and
// the clip that follows it.
#pragma once

#include <optional>
#include <string>

class ClipState {
 public:
  // Every property empty.
  ClipState() = default;
  ClipState(std::string name, std::string clipPath);
  ClipState(std::string name, std::string clipPath, std::optional<std::string> nextClipStateName);
  // Without it a string literal as the next name would convert to bool and pick the
  // looping form.
  ClipState(std::string name, std::string clipPath, const char* nextClipStateName);
  ClipState(std::string name, std::string clipPath, bool isLoop);
  // `clipPath` is relative to the unpacked packages ("<persistent data>/Bundles") and may
  // hold "{ldPrefix}" ("ld_" on screens narrower than 1400 pixels, else nothing) and
  // "{ldBundlePrefix}" ("Ld", else "Hd"); the screen is read once, here.
  ClipState(std::string name, std::string clipPath, std::optional<std::string> nextClipStateName,
            bool isLoop);

  const std::string& Name() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }
  // The full file path of the clip.
  const std::string& ClipPath() const { return clipPath_; }
  void SetClipPath(std::string value) { clipPath_ = std::move(value); }
  bool IsLoop() const { return isLoop_; }
  void SetIsLoop(bool value) { isLoop_ = value; }
  const std::optional<std::string>& NextClipName() const { return nextClipName_; }
  void SetNextClipName(std::optional<std::string> value) { nextClipName_ = std::move(value); }

 private:
  std::string name_;
  std::string clipPath_;
  bool isLoop_ = false;
  std::optional<std::string> nextClipName_;
};
