// AudioItem: puts the AudioSource on its object under one of the AudioManager's two volume
// groups (effects or music), and optionally plays it at start and at each re-enabling.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

class AudioItem : public engine::Behaviour {
 public:
  bool isSfx = true;         // effect group, else music
  bool playOnAwake = false;  // play at start and at every later enabling (not the first)
  float originalAudio = 0;   // the source's authored volume, read at start
  bool firstAwake = true;    // cleared at the first enabling

  // The AudioSource on this object, or null.
  engine::AudioSource* source() const { return GetComponent<engine::AudioSource>(); }

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};
