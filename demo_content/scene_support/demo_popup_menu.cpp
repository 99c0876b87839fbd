/*
 * Wires three buttons to two popups and records how each popup was answered. A click opens its
 * popup with a callback; when the popup reports back, the callback builds a short outcome text and
 * passes it to Record, which keeps the list and updates the label.
 */
#include "demo_content/scene_support/demo_popup_menu.h"

#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/popups/details_panel_logic.h"
#include "content/popups/next_episode_panel_logic.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {
// Gives the first match, or null when there is none; Start then leaves that button unbound.
engine::ui::Button* ButtonNamed(engine::Component& owner, const std::string& name) {
  for (auto* b : owner.GetComponentsInChildren<engine::ui::Button>(true))
    if (b->sceneObject().name == name) return b;
  return nullptr;
}
}  // namespace

void DemoPopupMenu::Record(const std::string& outcome) {
  // The list keeps every outcome, while the label shows just the latest and may be missing.
  outcomes.push_back(outcome);
  if (engine::ui::Text* label = result.get()) label->text = outcome;
}

void DemoPopupMenu::Start() {
  // The home screen sets where packages come from before any host opens its popups.
  BundlesManager& manager = BundlesManager::Instance();
  // An address that is already set is kept.
  if (manager.BaseUrl().empty()) manager.SetBaseUrl(ConnectionInfo::GetConnectionUrl(nullptr));
  // The callbacks hold this reference instead of a plain pointer and check it on each call,
  // because they run long after Start has returned.
  engine::Ref<DemoPopupMenu> self(this);
  auto openDetails = [self](bool soon) {
    DemoPopupMenu* menu = self.get();
    DetailsPanelLogic* popup = menu ? menu->details.get() : nullptr;
    // A click while the popup is open is ignored, so a pending answer keeps its callback.
    if (!popup || popup->IsOpened()) return;
    popup->showInstructionButton = true;
    popup->OpenPanel(
        [self](bool play) {
          DemoPopupMenu* m = self.get();
          DetailsPanelLogic* p = m ? m->details.get() : nullptr;
          if (!m) return;
          // Playing after asking for the tutorial gives "details:true:tutorial"; declining without
          // it gives "details:false".
          std::string outcome = std::string("details:") + (play ? "true" : "false");
          if (p && p->tutorialRequested) outcome += ":tutorial";
          m->Record(outcome);
        },
        soon ? menu->comingSoon : menu->episode, false);
  };
  if (auto* b = ButtonNamed(*this, "Info")) b->onClick.Add(*this, [openDetails] { openDetails(false); });
  if (auto* b = ButtonNamed(*this, "InfoSoon"))
    b->onClick.Add(*this, [openDetails] { openDetails(true); });
  if (auto* b = ButtonNamed(*this, "End"))
    b->onClick.Add(*this, [self] {
      DemoPopupMenu* menu = self.get();
      NextEpisodePanelLogic* popup = menu ? menu->next.get() : nullptr;
      if (!popup || popup->IsOpened()) return;
      popup->OpenPanel(
          [self](bool) {
            DemoPopupMenu* m = self.get();
            NextEpisodePanelLogic* p = m ? m->next.get() : nullptr;
            if (!m || !p) return;
            // The flag passed in is ignored: the outcome comes from the panel's own result,
            // followed by the next level if one is set.
            std::string outcome = std::string("next:") + NextEpisodePanelResultName(p->PanelResult);
            if (!p->NextLevelToLoad.empty()) outcome += ":" + p->NextLevelToLoad;
            m->Record(outcome);
          },
          menu->episode, menu->nextTile);
    });
}
