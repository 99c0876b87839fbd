// The small setting controls of the parents' area: reset a child's progress, the push
// notification switch (a button with a check mark, or a toggle), the language panel, the
// link and mail buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "toolkit/widgets/ui_button_handler_base.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace engine
class ParentalControlScreenManagerV2;
class ResetProgressPanelLogic;

class ResetProgressButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<ParentalControlScreenManagerV2> parentalControlScreenManager;
  engine::Ref<ResetProgressPanelLogic> resetProgressPanel;
  void OnButtonClick() override;
  // The answer of the question.
  void OnAnswer(bool reset);
};

class PushNotificationButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<engine::SpriteRenderer> check;
  void OnStartCore() override;
  void OnButtonClick() override;
};

class PushNotificationCheckHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Toggle> check;
  void Awake() override;
};

class LanguagePanel : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  void Awake() override;
  // The language files there are, by suffix; a button text outside it forces nothing.
  static bool IsKnownSuffix(const std::string& suffix);
  static void OnLanguageButton(const std::string& buttonText);
};

class OpenLinkButtonHandler : public UIButtonHandlerBase {
 public:
  std::string url;
  void OnStartCore() override;
  void OnButtonClick() override;
};

class SendMailButtonHandler : public UIButtonHandlerBase {
 public:
  // The maker's contact address, a setting of the app.
  static inline std::string contactAddress = "contact@example.org";
  void OnStartCore() override;
  void OnButtonClick() override;
};

class RateUsPanelLogic;

// Asks the rate-us question on demand. Hidden at start: something else shows it.
class RateUsButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<RateUsPanelLogic> rateUsPanel;
  void OnStartCore() override;
  void OnButtonClick() override;
};

// Stands for the platform's in-app review dialog; nothing calls it.
class NativeReviewRequest : public engine::Behaviour {
 public:
  void RequestReview() {}
};
