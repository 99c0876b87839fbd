// What the content hosts open at their menus and at the end of a content: the details
// popup and the end-of-content popup, behind small bases so that a host runs with the real
// popups (DetailsPanelLogic, NextEpisodePanelLogic) or with a plain stand-in.
#pragma once

#include <functional>
#include <string>

#include "content/home_screen_config.h"
#include "toolkit/widgets/ui_window.h"

// The tile a host plays, or the one it offers next. `tile` is its full configuration (the
// packed "Tiles/<name>" data asset); without it the popups look that asset up by
// internalId, else by sceneName.
struct HostTileConfig {
  std::string sceneName;
  std::string internalId;
  TileConfigAsset tile;

  // `tile`, or the packed configuration named by internalId or sceneName; null when none.
  TileConfigAsset Resolve() const;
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

// The details popup: opened from the host's info buttons; closes with true when the child
// asked to play, tutorialRequested telling which play button it was.
class DetailsPopupBase : public UIWindow {
 public:
  bool showInstructionButton = true;
  bool tutorialRequested = false;
  virtual void OpenFor(ClosedCallback callback, const HostTileConfig& tile, bool inGame);
};
