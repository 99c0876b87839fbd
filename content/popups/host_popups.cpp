/*
 * Opens the two popup bases with their plain behaviour, resetting the last choice and ignoring the
 * tiles, and turns a host's tile into its configuration asset.
 */
#include "content/popups/host_popups.h"

#include "engine/assets/resources.h"

TileConfigAsset HostTileConfig::Resolve() const {
  if (tile) return tile;
  // internalId wins: "a1" with sceneName "Farm" loads "Tiles/a1".
  const std::string& name = internalId.empty() ? sceneName : internalId;
  if (name.empty()) return nullptr;
  return engine::Resources::Load<engine::DataAsset>("Tiles/" + name);
}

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
  // Reached only by a value outside the enumerators.
  return "TapOut";
}

void NextEpisodePopupBase::OpenFor(ClosedCallback callback, const HostTileConfig&,
                                   const HostTileConfig&) {
  // A popup opened again must not report its previous choice.
  PanelResult = NextEpisodePanelResult::TapOut;
  NextLevelToLoad.clear();
  OpenPanel(std::move(callback));
}

void DetailsPopupBase::OpenFor(ClosedCallback callback, const HostTileConfig&, bool) {
  tutorialRequested = false;
  OpenPanel(std::move(callback));
}
