#include "parental/kids_progress_info.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/localization/localization.h"

void KidsProgressInfoPanelLogic::InitializeButtons() {
  if (initialized) return;
  initialized = true;
  // The close button is "Cancel"; a popup that has only "Ok" closes with it.
  engine::ui::Button* close = FindButtonBelow("Cancel");
  if (!close) close = FindButtonBelow("Ok");
  cancelButton = engine::Ref<engine::ui::Button>(close);
  if (close)
    close->onClick.Add(*this, [this] {
      if (!IsOpened()) return;
      dialogResult = false;
      ClosePanel();
    });
  title = engine::Ref<engine::ui::Text>(FindBelow<engine::ui::Text>("Title"));
  description = engine::Ref<engine::ui::Text>(FindBelow<engine::ui::Text>("Description"));
  icon = engine::Ref<engine::ui::Image>(FindBelow<engine::ui::Image>("Icon"));
}

void KidsProgressInfoPanelLogic::OnStartCore() {
  UIWindow::OnStartCore();
  InitializeButtons();
}

void KidsProgressInfoPanelLogic::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (IsOpened()) CloseOnEscapeAlways();
}

void KidsProgressInfoPanelLogic::OpenPanel(const std::string& titleTxt,
                                           const std::string& descriptionTxt,
                                           std::shared_ptr<engine::Sprite> iconSprite,
                                           ClosedCallback onPanelClosedCallback) {
  UIWindow::OpenPanel(std::move(onPanelClosedCallback));
  InitializeButtons();
  if (title) title->text = titleTxt;
  if (description) description->text = descriptionTxt;
  if (icon && iconSprite) icon->sprite = std::move(iconSprite);
}

void KidsProgressInfoButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  StartRoutine(RandomBlink(true));
}

engine::Routine KidsProgressInfoButtonHandler::RandomBlink(bool startImmediately) {
  for (bool now = startImmediately;; now = false) {
    if (!now) co_await engine::Seconds(kBlinkInterval);
    if (stopBlink) co_return;
    if (auto* animator = sceneObject().GetComponent<engine::Animator>()) animator->SetTrigger("Blink");
  }
}

void KidsProgressInfoButtonHandler::OnButtonClick() {
  stopBlink = true;
  if (KidsProgressInfoPanelLogic* panel = panelLogic.get())
    panel->OpenPanel(Tollivar::Localization::GetLocalizedString(titleLocalizationKey),
                     Tollivar::Localization::GetLocalizedString(descriptionLocalizationKey), icon,
                     [](bool) {});
}
