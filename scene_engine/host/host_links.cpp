/*
 * Implements a popup whose buttons each close it with a fixed choice. OpenFor keeps the next
 * tile's configuration, OnStartCore wires the buttons, and Choose turns a press into the result
 * fields that the opener reads after the close.
 */
#include "scene_engine/host/host_links.h"

#include "engine/ui/button.h"

void SimpleNextEpisodePopup::OpenFor(ClosedCallback callback, const HostTileConfig& current,
                                     const HostTileConfig& next) {
  // Copied because next is a reference and the press that needs its scene name comes later.
  next_ = next;
  NextEpisodePopupBase::OpenFor(std::move(callback), current, next);
}

void SimpleNextEpisodePopup::OnStartCore() {
  NextEpisodePopupBase::OnStartCore();
  struct Binding {
    const char* name;
    NextEpisodePanelResult result;
  } bindings[] = {{"HomeBtn", NextEpisodePanelResult::Home},
                  {"ReplayBtn", NextEpisodePanelResult::Replay},
                  {"PlayNextBtn", NextEpisodePanelResult::PlayNext}};
  engine::Ref<SimpleNextEpisodePopup> self(this);
  for (const Binding& b : bindings) {
    engine::ui::Button* button = FindButtonBelow(b.name);
    // A layout may leave out a button; the others still work.
    if (!button) continue;
    NextEpisodePanelResult result = b.result;
    button->onClick.Add(*this, [self, result] {
      if (SimpleNextEpisodePopup* popup = self.get()) popup->Choose(result);
    });
  }
}

void SimpleNextEpisodePopup::Choose(NextEpisodePanelResult result) {
  if (!IsOpened()) return;
  PanelResult = result;
  // A sceneName of "Forest" gives "ForestMainMenu". The results are set before ClosePanel, since
  // the opener reads them once the popup closes.
  if (result == NextEpisodePanelResult::PlayNext) NextLevelToLoad = next_.sceneName + "MainMenu";
  dialogResult = true;
  ClosePanel();
}
