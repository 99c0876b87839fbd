/*
 * Describes the audio behaviours to the type registry, each under a text name, with member
 * pointers for the fields and the method to be reached by name.
 */
#include "frame/audio/register_audio_manager_types.h"

#include "engine/core/type_registry.h"
#include "frame/audio/audio_item.h"
#include "frame/audio/audio_manager.h"
#include "frame/audio/audio_menu_music.h"
#include "frame/audio/button_sound_effect.h"

void RegisterAudioManagerTypes(engine::TypeRegistry& registry) {
  registry.Component<AudioManager, engine::Behaviour>("AudioManager")
      .Field("musicVolumePrefKey", &AudioManager::musicVolumePrefKey)
      .Field("sfxVolumePrefKey", &AudioManager::sfxVolumePrefKey);
  registry.Component<AudioItem, engine::Behaviour>("AudioItem")
      .Field("isSfx", &AudioItem::isSfx)
      .Field("playOnAwake", &AudioItem::playOnAwake);
  // Needs no fields or methods here, as its Start takes what it uses from the AudioManager
  // singleton.
  registry.Component<AudioMenuMusic, engine::Behaviour>("AudioMenuMusic");
  registry.Component<ButtonSoundEffect, engine::Behaviour>("ButtonSoundEffect")
      .Method("PlayButtonSoundClick", &ButtonSoundEffect::PlayButtonSoundClick);
}
