// What the content hosts need of the frame's panels beside the popups of
// content/popups/host_popups.h: a plain end-of-content popup for tests and tools, and hooks
// that stand in for the error panel.
#pragma once

#include <functional>
#include <string>

#include "content/popups/host_popups.h"

// A plain end-of-content popup: its screen-space buttons "HomeBtn", "ReplayBtn" and
// "PlayNextBtn" close it with their choice; any other close is TapOut. PlayNext loads the
// next tile's scene name followed by "MainMenu".
class SimpleNextEpisodePopup : public NextEpisodePopupBase {
 public:
  void OnStartCore() override;
  void OpenFor(ClosedCallback callback, const HostTileConfig& current,
               const HostTileConfig& next) override;

 private:
  void Choose(NextEpisodePanelResult result);
  HostTileConfig next_;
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
