/*
 * Rate-limits the click sound; a refused click leaves lastPlayTime alone, so rapid clicking cannot
 * postpone the next sound.
 */
#include "toolkit/widgets/ui_button_sound_effect.h"

#include "frame/audio/audio_extensions.h"
#include "toolkit/real_time.h"

void UIButtonSoundEffect::OnButtonClick() {
  const float now = RealTime::time();
  if (now - lastPlayTime <= kMinimumInterval) return;
  lastPlayTime = now;
  AudioExtensions::PlaySound(this, /*skipIfAlreadyPlaying=*/false);
}
