/*
 * Resolves a packaged video to a file path at start, plays it as a full-screen movie and, on
 * resume, decides whether to offer the end popup. The routine begun in OnStart fills videoPath;
 * while that is empty OnPlay does nothing. OnPlay stamps the start time and sets playClicked, and
 * OnPause reads both before clearing the flag. The popup's close callback leads to ProcessResult,
 * which may call OnPlay again.
 */
#include "scene_engine/host/cartoon_manager_new.h"

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/math/color.h"
#include "engine/time/time.h"
#include "engine/platform/screen.h"
#include "engine/video/full_screen_movie.h"
#include "frame/plugin/file_system_plugin.h"

namespace {
// Inclusive bound: a resume 10.0 s after the start offers the popup, one after 9.9 s does not.
constexpr double kPlayBeforePopupSeconds = 10;
}

void CartoonManagerNew::OnStart() {
  StartRoutine(GetVidePath());
}

engine::Routine CartoonManagerNew::GetVidePath() {
  std::optional<std::string> cached =
      BundlesManager::Instance().GetAssetBundleCachedPath(cartoonBundleName);
  if (!cached) co_return;  // no catalogue entry: play stays inert
  // Declared outside the try block because the wait below still needs it; the routine holds it
  // until the operation is done.
  std::shared_ptr<Tollivar::IO::AsyncOperation<std::string>> op;
  try {
    op = Tollivar::IO::FileSystemPlugin::GetFullPath(*cached, false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The cartoon's path was refused: ") + e.what(), this);
    co_return;
  }
  // A plain loop: g++ 12 destroys a lambda captured in an awaited temporary twice.
  while (!op->Done()) co_await engine::NextFrame();
  videoPath = op->Result();
}

void CartoonManagerNew::OnPlay(bool) {
  // A second tap would restart the movie and its clock; the flag stays set until OnPause sees a
  // resume.
  if (videoPath.empty() || playClicked) return;
  playStartedTime = engine::Time::realtimeAsDouble();
  playClicked = true;
  engine::FullScreenMovie::Play(videoPath, engine::Color(1, 1, 1, 0));
  engine::Screen::RequestFullScreen(true);
}

void CartoonManagerNew::OnPause(bool isPause) {
  engine::Log::Info("ONPAUSE");
  if (isPause) return;
  if (playClicked &&
      engine::Time::realtimeAsDouble() - playStartedTime >= kPlayBeforePopupSeconds) {
    if (NextEpisodePopupBase* popup = nextEpisodePanel.get()) {
      // The popup may close after this host is gone, so the callback holds a Ref and asks for the
      // host again.
      engine::Ref<CartoonManagerNew> self(this);
      popup->OpenFor(
          [self](bool) {
            if (CartoonManagerNew* host = self.get()) host->ProcessResult();
          },
          currentConfiguration, nextConfiguration);
    }
  }
  // Cleared after short plays too, so that OnPlay accepts the next tap and a later resume without
  // a new play offers no popup.
  playClicked = false;
  engine::Screen::RequestFullScreen(true);
}

void CartoonManagerNew::ProcessResult() {
  NextEpisodePopupBase* popup = nextEpisodePanel.get();
  if (!popup) return;
  engine::Log::Info(std::string("nextEpisodePanel.PanelResult:") +
                    NextEpisodePanelResultName(popup->PanelResult));
  switch (popup->PanelResult) {
    case NextEpisodePanelResult::Home:
      engine::SceneManager::LoadScene("HomeScreen");
      break;
    case NextEpisodePanelResult::PlayNext:
      engine::SceneManager::LoadScene(popup->NextLevelToLoad);
      break;
    case NextEpisodePanelResult::Replay:
      // The resume that opened the popup has cleared playClicked by the time a choice is made, so
      // OnPlay passes its guard and starts a new 10 s count.
      OnPlay(false);
      break;
    case NextEpisodePanelResult::TapOut:
      break;
  }
}

// There is one video, so both arguments are ignored; co_return makes this a routine that ends
// without waiting.
engine::Routine CartoonManagerNew::LoadScene(int, bool) {
  OnPlay(false);
  co_return;
}
