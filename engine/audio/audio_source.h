// AudioSource: plays a clip (and any number of overlapping one-shots) through the mixer.
// With a real audio device the mixer moves the play position; headless it follows game
// time, advancing by Time::deltaTime() each frame, so it stands while the time scale is 0.
// Disabling or destroying the source stops everything it plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

struct AudioVoice;

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1; values outside are clamped when applied
  bool loop = false;
  bool playOnAwake = true;  // plays the clip each time the source becomes enabled

  // Restarts the clip from the beginning; does nothing without a clip. Play and PlayOneShot
  // play nothing (with a warning) while the source is disabled or its object inactive.
  void Play();
  // Plays `oneShot` once over whatever else plays, at volume * volumeScale; it ignores
  // `loop` and Stop of the main clip stops it too.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip or a one-shot is playing and not paused.
  bool isPlaying() const;
  // Seconds into the clip; 0 when it is not playing.
  float time() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Start(const std::shared_ptr<AudioVoice>& voice);
  bool CanPlay() const;
  void StopAll();
  float AppliedVolume(float scale) const;

  std::shared_ptr<AudioVoice> main_;
  struct OneShot {
    std::shared_ptr<AudioVoice> voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
