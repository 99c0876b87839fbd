#include "frame/audio/audio_menu_music.h"

#include "engine/core/stage.h"
#include "frame/audio/audio_manager.h"

void AudioMenuMusic::Start() {
  AudioManager* manager = Singleton<AudioManager>::Instance();
  if (!manager) return;
  if (manager->IsMenuBackgroundMusicRegistered()) {
    // A menu scene loaded again brings a second copy; the first one keeps playing.
    engine::Destroy(&sceneObject());
    return;
  }
  engine::DontDestroyOnLoad(&sceneObject());
  manager->menuAudio = &sceneObject();
}
