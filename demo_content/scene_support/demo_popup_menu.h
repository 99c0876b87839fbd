// DemoPopupMenu: the menu of the popups demo. Its buttons "Info", "InfoSoon" and "End" open
// the details popup (for an episode, then for a coming-soon teaser) and the end-of-content
// popup (offering the next tile) the way a content host does, and write what each popup
// closed with into the result label.
#pragma once

#include <string>
#include <vector>

#include "content/home_screen_config.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class DetailsPanelLogic;
class NextEpisodePanelLogic;
namespace engine::ui {
class Text;
}

class DemoPopupMenu : public engine::Behaviour {
 public:
  engine::Ref<DetailsPanelLogic> details;
  engine::Ref<NextEpisodePanelLogic> next;
  engine::Ref<engine::ui::Text> result;
  TileConfigAsset episode;
  TileConfigAsset comingSoon;
  TileConfigAsset nextTile;
  // What the popups closed with, in order ("details:true:tutorial", "next:PlayNext:...").
  std::vector<std::string> outcomes;

  void Start() override;

 private:
  void Record(const std::string& outcome);
};
