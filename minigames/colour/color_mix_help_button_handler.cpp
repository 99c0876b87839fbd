/*
 * A click does nothing while the exit or settings window is open; otherwise button and layer go
 * off before OpenPanel and come back in its callback.
 */
#include "minigames/colour/color_mix_help_button_handler.h"

#include "frame/audio/audio_manager.h"
#include "toolkit/widgets/ui_layer.h"
#include "toolkit/widgets/ui_window.h"

void ColorMixHelpButtonHandler::OnButtonClick() {
  if (AudioManager::ExitEpisodeOpen() || AudioManager::SettingsWindowOpen()) return;
  UIWindow* popup = helpPopup.get();
  if (!popup) return;
  isEnabled = false;
  if (UILayer* layer = layerToDisable.get()) layer->isEnabled = false;
  // Held as a Ref because the button may be gone by the callback.
  engine::Ref<ColorMixHelpButtonHandler> self(this);
  popup->OpenPanel([self](bool) {
    ColorMixHelpButtonHandler* handler = self.get();
    if (!handler) return;
    handler->isEnabled = true;
    if (UILayer* layer = handler->layerToDisable.get()) layer->isEnabled = true;
  });
}
