// AudioMixer: sums every playing voice into float32 stereo at 48 kHz, on the SDL audio
// device's thread when a device is open, or on demand through Mix (tests need no device).
// Headless engines open SDL's dummy driver, whose output is discarded; there the play
// positions follow game time (AudioSource advances them) so results are deterministic.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

// One sound playing: a source's clip, or one of its one-shots. Fields are guarded by the
// mixer's mutex (AudioMixer::Lock).
struct AudioVoice {
  std::shared_ptr<AudioClip> clip;
  float volume = 1;     // already includes the source's volume and any one-shot scale
  double position = 0;  // seconds into the clip
  bool loop = false;
  bool paused = false;
  bool active = true;  // false once it ended or was stopped; the mixer then drops it
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Writes `frames` stereo frames (2 * frames floats) of every active, unpaused voice
  // summed with its volume, and advances their positions; a voice that reaches its end
  // stops, unless it loops. Output is not clipped.
  static void Mix(float* out, int frames);

  static void Add(std::shared_ptr<AudioVoice> voice);
  static void Remove(const std::shared_ptr<AudioVoice>& voice);
  static std::unique_lock<std::mutex> Lock();

  // Opens the output device once (the dummy driver when `headless`). False after a
  // warning when no device can be opened; sounds then play silently in game time.
  static bool EnsureDevice(bool headless);
  // True when an open real device drives play positions.
  static bool DeviceDrivesTime();
  static void CloseDevice();
};

}  // namespace engine
