/*
 * Builds a clip's full path once, at construction. The shorter constructors all delegate to the
 * four-argument one, so placeholder expansion and the base folder are applied in one place.
 * SetClipPath bypasses both and stores its text as given.
 */
#include "toolkit/video/clip_state.h"

#include <filesystem>

#include "engine/platform/paths.h"
#include "frame/screen_helper.h"

namespace {

// The search resumes after the inserted text, so a replacement is not scanned again. from must not
// be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

ClipState::ClipState(std::string name, std::string clipPath)
    : ClipState(std::move(name), std::move(clipPath), std::nullopt, false) {}

ClipState::ClipState(std::string name, std::string clipPath,
                     std::optional<std::string> nextClipStateName)
    : ClipState(std::move(name), std::move(clipPath), std::move(nextClipStateName), false) {}

// A null pointer means no following clip.
ClipState::ClipState(std::string name, std::string clipPath, const char* nextClipStateName)
    : ClipState(std::move(name), std::move(clipPath),
                nextClipStateName ? std::optional<std::string>(nextClipStateName) : std::nullopt,
                false) {}

ClipState::ClipState(std::string name, std::string clipPath, bool isLoop)
    : ClipState(std::move(name), std::move(clipPath), std::nullopt, isLoop) {}

ClipState::ClipState(std::string name, std::string clipPath,
                     std::optional<std::string> nextClipStateName, bool isLoop)
    : name_(std::move(name)), isLoop_(isLoop), nextClipName_(std::move(nextClipStateName)) {
  bool low = ScreenHelper::GetScreenResolution() == ScreenHelper::Xga;
  // On a low screen "{ldPrefix}intro.mp4" becomes "ld_intro.mp4"; otherwise it becomes
  // "intro.mp4".
  ReplaceAll(clipPath, "{ldPrefix}", low ? "ld_" : "");
  ReplaceAll(clipPath, "{ldBundlePrefix}", low ? "Ld" : "Hd");
  // clipPath must be relative here, since the path operator drops its left side when the right
  // side is absolute.
  clipPath_ =
      (std::filesystem::path(engine::Paths::PersistentDataPath()) / "Bundles" / clipPath).string();
}
