// The info button of the kids-progress section, which blinks at once and then every 25 s
// until it is first used, and the popup it opens to explain the chart.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class KidsProgressInfoPanelLogic : public UIWindow {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Button> cancelButton;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> description;
  bool initialized = false;

  void OnStartCore() override;
  void OnUpdateCore() override;
  using UIWindow::OpenPanel;
  void OpenPanel(const std::string& titleTxt, const std::string& descriptionTxt,
                 std::shared_ptr<engine::Sprite> iconSprite, ClosedCallback onPanelClosedCallback);

 private:
  void InitializeButtons();
};

class KidsProgressInfoButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<KidsProgressInfoPanelLogic> panelLogic;
  std::string titleLocalizationKey;
  std::string descriptionLocalizationKey;
  std::shared_ptr<engine::Sprite> icon;
  bool stopBlink = false;
  static constexpr float kBlinkInterval = 25;

  void OnStartCore() override;
  void OnButtonClick() override;

 private:
  engine::Routine RandomBlink(bool startImmediately);
};
