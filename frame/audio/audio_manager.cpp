/*
 * Keeps the music and effects volumes in step with the prefs and with the sources of the
 * registered items. A group change recomputes each source from its item's authored volume, not
 * from its current one, so repeated changes do not build up. Mute scales the sources directly and
 * leaves the group volumes alone, which is what lets UnMute rebuild them.
 */
#include "frame/audio/audio_manager.h"

#include <algorithm>

#include "engine/storage/prefs.h"
#include "frame/audio/audio_item.h"

void AudioManager::Awake() {
  musicVolume = engine::Prefs::GetFloat(musicVolumePrefKey, 1);
  engine::Prefs::SetFloat(musicVolumePrefKey, musicVolume);
  UpdateAudioSourcesVolume(false);
  sfxVolume = engine::Prefs::GetFloat(sfxVolumePrefKey, 1);
  engine::Prefs::SetFloat(sfxVolumePrefKey, sfxVolume);
  UpdateAudioSourcesVolume(true);
}

void AudioManager::OnDestroy() {
  Singleton<AudioManager>::OnDestroy();
}

void AudioManager::SetMusicVolume(float value) {
  musicVolume = value;
  engine::Prefs::SetFloat(musicVolumePrefKey, value);
  UpdateAudioSourcesVolume(false);
}

void AudioManager::SetSfxVolume(float value) {
  sfxVolume = value;
  engine::Prefs::SetFloat(sfxVolumePrefKey, value);
  UpdateAudioSourcesVolume(true);
}

void AudioManager::UpdateAudioSourcesVolume(bool updateSfx) {
  const float volume = updateSfx ? sfxVolume : musicVolume;
  for (const engine::Ref<AudioItem>& ref : registeredAudioItems) {
    AudioItem* item = ref.get();
    if (!item || item->isSfx != updateSfx) continue;
    // With a group volume of 0.5 and an authored volume of 0.8 the source gets 0.4; setting the
    // group back to 1 gives 0.8 again.
    if (engine::AudioSource* source = item->source()) source->volume = volume * item->originalAudio;
  }
}

// The item must have read originalAudio before this call, as AudioItem::Start does; its initial 0
// would silence the source.
void AudioManager::RegisterSource(AudioItem* audioItem) {
  if (!audioItem) return;
  registeredAudioItems.emplace_back(audioItem);
  if (engine::AudioSource* source = audioItem->source())
    source->volume = audioItem->originalAudio * (audioItem->isSfx ? sfxVolume : musicVolume);
}

void AudioManager::UnregisterSource(AudioItem* audioItem) {
  // Also drops entries of items already gone, so the list does not grow across scenes.
  std::erase_if(registeredAudioItems, [audioItem](const engine::Ref<AudioItem>& ref) {
    // Registration does not look for duplicates, but this removes every entry of the item, so one
    // call is enough.
    return !ref || ref.get() == audioItem;
  });
}

void AudioManager::EnableMenuMusic(bool enable) {
  if (engine::SceneObject* music = menuAudio.get()) music->SetActive(enable);
}

bool AudioManager::IsMenuBackgroundMusicRegistered() const {
  return static_cast<bool>(menuAudio);
}

void AudioManager::RegisterMenuBackgroundMusic(engine::SceneObject* music) {
  menuAudio = music;
}

void AudioManager::Mute(float reducingFactor) {
  isMuted = true;
  for (const engine::Ref<AudioItem>& ref : registeredAudioItems) {
    AudioItem* item = ref.get();
    if (!item) continue;
    // Works on the current volume, so calls add up: with a factor of 0.5, a source at 0.8 drops to
    // 0.4 and on a second call to 0.2. A single UnMute undoes both.
    if (engine::AudioSource* source = item->source()) source->volume *= reducingFactor;
  }
}

void AudioManager::UnMute() {
  if (!isMuted) return;
  isMuted = false;
  UpdateAudioSourcesVolume(true);
  UpdateAudioSourcesVolume(false);
}
