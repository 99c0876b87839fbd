#include "scene_engine/host/host_links.h"

#include "engine/ui/button.h"

const char* NextEpisodePanelResultName(NextEpisodePanelResult result) {
  switch (result) {
    case NextEpisodePanelResult::Home:
      return "Home";
    case NextEpisodePanelResult::Replay:
      return "Replay";
    case NextEpisodePanelResult::PlayNext:
      return "PlayNext";
    case NextEpisodePanelResult::TapOut:
      return "TapOut";
  }
  return "TapOut";
}

void NextEpisodePopupBase::OpenFor(ClosedCallback callback, const HostTileConfig&,
                                   const HostTileConfig& next) {
  PanelResult = NextEpisodePanelResult::TapOut;
  NextLevelToLoad.clear();
  if (auto* simple = dynamic_cast<SimpleNextEpisodePopup*>(this)) simple->next_ = next;
  OpenPanel(std::move(callback));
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
  if (result == NextEpisodePanelResult::PlayNext) NextLevelToLoad = next_.sceneName + "MainMenu";
  dialogResult = true;
  ClosePanel();
}

void DetailsPopupBase::OpenFor(ClosedCallback callback, const HostTileConfig&, bool) {
  tutorialRequested = false;
  OpenPanel(std::move(callback));
}
