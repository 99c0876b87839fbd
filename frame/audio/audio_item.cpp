#include "frame/audio/audio_item.h"

#include "engine/core/log.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"

void AudioItem::OnEnable() {
  if (firstAwake) {
    // The first enabling comes before Start, which plays the sound itself.
    firstAwake = false;
    return;
  }
  if (playOnAwake) AudioExtensions::PlaySound(this, false);
}

void AudioItem::Start() {
  engine::AudioSource* own = source();
  if (!own) {
    engine::Log::Error("AudioItem needs an AudioSource on its object", this);
    return;
  }
  originalAudio = own->volume;
  if (AudioManager* manager = Singleton<AudioManager>::Instance()) {
    manager->RegisterSource(this);
    registered_ = true;
  }
  if (playOnAwake) AudioExtensions::PlaySound(this, false);
}

void AudioItem::OnDestroy() {
  // Null while the app shuts down: the manager may already be gone.
  if (!registered_) return;
  if (AudioManager* manager = Singleton<AudioManager>::Instance()) manager->UnregisterSource(this);
}
