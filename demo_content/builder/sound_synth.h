// Short synthesised sounds for the demo content (button clicks, chimes, tones, noises and
// chirps), written as 16-bit
// mono PCM WAV files. The samples are computed, never random, so a build repeats byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace demo_content {

enum class SoundKind { Click, Chime, Tone, Noise, Chirp };

// "click", "chime", "tone", "noise", "chirp"; none for anything else.
std::optional<SoundKind> ParseSoundKind(std::string_view name);

class SoundSynth {
 public:
  static constexpr int kSampleRate = 22050;

  // Samples in -1..1. A click is a 30 ms decaying tick; a chime two bell partials over
  // 0.6 s. A tone is a soft sine at 440 Hz with a little vibrato, a noise a band of
  // seeded noise (both as long as `seconds`, default 0.5 s, with ends that loop without a
  // click), a chirp a rising sweep from 600 Hz (default 0.25 s). `pitch` scales the
  // frequencies (1 is the plain sound); `seconds` <= 0 takes the kind's length.
  static std::vector<float> Render(SoundKind kind, float pitch = 1.0f, float seconds = 0);
  // A RIFF/WAVE file: PCM, 16 bits, one channel, at sampleRate.
  static std::vector<uint8_t> EncodeWav(const std::vector<float>& samples,
                                        int sampleRate = kSampleRate);
};

}  // namespace demo_content
