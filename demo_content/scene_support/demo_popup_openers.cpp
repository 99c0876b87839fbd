/*
 * Two click handlers: one opens the parental gate unless it is already open and records its
 * answer, the other asks the error panel's manager to show a message.
 */
#include "demo_content/scene_support/demo_popup_openers.h"

#include "engine/ui/text.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/parental_gate/security_panel_logic.h"

void GateOpener::OnButtonClick() {
  SecurityPanelLogic* g = gate.get();
  if (!g || g->IsOpened()) return;
  g->OpenPanel(
      [self = engine::Ref<GateOpener>(this)](bool passed) {
        // Null once the button is gone, in which case the late answer is dropped.
        GateOpener* opener = self.get();
        if (!opener) return;
        opener->results.push_back(passed);
        if (engine::ui::Text* text = opener->resultText.get())
          text->text = passed ? "The gate let you through" : "The gate stayed closed";
      },
      callerModuleName);
}

void ErrorPanelOpener::OnButtonClick() {
  if (ErrorPanelManager* manager = Singleton<ErrorPanelManager>::Instance())
    manager->ShowErrorPanel(errorMessageResourceKey);
}
