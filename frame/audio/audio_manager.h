// AudioManager: the two global volumes (music and effects, stored across runs) over every
// registered AudioItem, and the menu background music that lives across scene loads.
// Reach it through Singleton<AudioManager>::Instance(); do not place it in a scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "frame/singleton.h"

class AudioItem;

class AudioManager : public Singleton<AudioManager> {
 public:
  std::string musicVolumePrefKey = "MusicVolume";
  std::string sfxVolumePrefKey = "SfxVolume";
  bool isMuted = false;
  // The registered menu background music object; set by AudioMenuMusic.
  engine::Ref<engine::SceneObject> menuAudio;
  float musicVolume = 1;
  float sfxVolume = 1;
  // In registration order; entries of destroyed items read as none.
  std::vector<engine::Ref<AudioItem>> registeredAudioItems;

  // Input-suspension flags that scenes, hosts and settings buttons test before handling
  // input. Nothing sets them, so they stay false; static so that they can be read while
  // no manager exists (at shutdown).
  static bool ExitEpisodeOpen() { return exitEpisodeOpen_; }
  static void SetExitEpisodeOpen(bool value) { exitEpisodeOpen_ = value; }
  static bool SettingsWindowOpen() { return settingsWindowOpen_; }
  static void SetSettingsWindowOpen(bool value) { settingsWindowOpen_ = value; }

  // Setting stores the value under the group's key and applies it to the group's items.
  float MusicVolume() const { return musicVolume; }
  void SetMusicVolume(float value);
  float SfxVolume() const { return sfxVolume; }
  void SetSfxVolume(float value);

  // Every registered item of the group (effects when `updateSfx`, else music): source
  // volume = group volume x the item's authored volume.
  void UpdateAudioSourcesVolume(bool updateSfx);

  // Called by AudioItem only.
  void RegisterSource(AudioItem* audioItem);
  void UnregisterSource(AudioItem* audioItem);

  // Activates or deactivates the menu music object; nothing when none is registered.
  void EnableMenuMusic(bool enable);
  bool IsMenuBackgroundMusicRegistered() const;
  void RegisterMenuBackgroundMusic(engine::SceneObject* menuAudio);

  // Multiplies every registered source's current volume (both groups) by the factor;
  // UnMute restores group volume x authored volume.
  void Mute(float reducingFactor);
  void UnMute();

  // Reads the stored volumes (1 when absent) and writes them back.
  void Awake() override;
  void OnDestroy() override;

  // Test support only: a fresh test world starts with both flags false.
  static void ResetFlagsForTests() {
    exitEpisodeOpen_ = false;
    settingsWindowOpen_ = false;
  }

 private:
  static inline bool exitEpisodeOpen_ = false;
  static inline bool settingsWindowOpen_ = false;
};
