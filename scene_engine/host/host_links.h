// What the content hosts need of the gallery and the frame's panels, kept behind small
// bases and hooks so the hosts run before (and without) the real popups: the tile a host
// plays, the end-of-content popup, the details popup, and the error panel.
#pragma once

#include <functional>
#include <string>

#include "toolkit/widgets/ui_window.h"

// The tile a host plays, or the one it offers next.
struct HostTileConfig {
  std::string sceneName;
  std::string internalId;
};

// The choice the end-of-content popup leaves for the hosts.
enum class NextEpisodePanelResult { Home = 0, Replay = 1, PlayNext = 2, TapOut = 3 };
const char* NextEpisodePanelResultName(NextEpisodePanelResult result);

// The end-of-content popup: opens with TapOut as its result and closes with the child's
// choice; NextLevelToLoad names the next tile's host scene after PlayNext.
class NextEpisodePopupBase : public UIWindow {
 public:
  NextEpisodePanelResult PanelResult = NextEpisodePanelResult::TapOut;
  std::string NextLevelToLoad;
  virtual void OpenFor(ClosedCallback callback, const HostTileConfig& current,
                       const HostTileConfig& next);
};

// A plain end-of-content popup: its screen-space buttons "HomeBtn", "ReplayBtn" and
// "PlayNextBtn" close it with their choice; any other close is TapOut. PlayNext loads the
// next tile's scene name followed by "MainMenu".
class SimpleNextEpisodePopup : public NextEpisodePopupBase {
 public:
  void OnStartCore() override;

 private:
  void Choose(NextEpisodePanelResult result);
  HostTileConfig next_;
  friend class NextEpisodePopupBase;
};

// The details popup: opened from the host's info buttons; closes with true when the child
// asked to play, tutorialRequested telling which play button it was.
class DetailsPopupBase : public UIWindow {
 public:
  bool showInstructionButton = true;
  bool tutorialRequested = false;
  virtual void OpenFor(ClosedCallback callback, const HostTileConfig& tile, bool inGame);
};

// Hooks that replace the frame's error panel (tests, tools). Without them the hosts show
// the ErrorPanelManager's panel and wait while it is open.
struct HostLinks {
  static inline std::function<void(const std::string& key)> showErrorPanel;
  static inline std::function<bool()> isErrorPanelOpen;
  static void ResetForTests() {
    showErrorPanel = nullptr;
    isErrorPanelOpen = nullptr;
  }
};
