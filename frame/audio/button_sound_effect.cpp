#include "frame/audio/button_sound_effect.h"

#include "frame/audio/audio_extensions.h"
#include "toolkit/real_time.h"

void ButtonSoundEffect::PlayButtonSoundClick() {
  const float now = RealTime::time();
  // The first click always sounds, also within 0.6 s of start-up.
  if (played_ && now - lastPlayTime <= kMinimumInterval) return;
  played_ = true;
  lastPlayTime = now;
  AudioExtensions::PlaySound(this, false);
}
