// The newsletter form of the Feedback section: NewsletterButtonHandler checks the typed
// address, sends the subscription and shows the outcome in the status line (red for a bad
// address, an address already on the list or any failure; blue for success).
// NewsletterEmailButtonHandler serves platforms that edit the address in a native text box.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "toolkit/widgets/ui_button_handler_base.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace pugi {
class xml_document;
}
class UILabel;

class NewsletterButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<engine::SceneObject> loadingGear;
  engine::Ref<engine::ui::InputField> email;
  engine::Ref<engine::ui::Text> statusMsg;

  static constexpr engine::Color kErrorColor{1, 0, 0, 1};
  static constexpr engine::Color kSuccessColor{0.043137256f, 0.44705883f, 0.70980394f, 1};

  void OnStartCore() override;
  void OnButtonClick() override;
  static bool IsMailValid(const std::string& emailaddress);
  void callback(const pugi::xml_document* document);
  // True while a subscription is on its way: further taps send nothing.
  bool pending() const { return pending_; }

 private:
  void Show(const std::string& key, const engine::Color& color);
  bool pending_ = false;
};

class NewsletterEmailButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<UILabel> email;
  void OnStartCore() override;
  void OnDestroyCore() override;
  void OnButtonClick() override;
};
