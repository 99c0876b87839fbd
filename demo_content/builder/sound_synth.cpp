/*
 * Computes short sounds sample by sample and wraps samples in a WAV file. Render returns floats at
 * kSampleRate and EncodeWav turns such floats into 16-bit data behind a 44-byte header. Nothing is
 * kept between calls, so equal arguments give equal samples.
 */
#include "demo_content/builder/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo_content {
namespace {

// Lowest byte first, as RIFF requires, whatever the host's byte order: 1322 (0x052A) is written as
// 2A 05 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::optional<SoundKind> ParseSoundKind(std::string_view name) {
  if (name == "click") return SoundKind::Click;
  if (name == "chime") return SoundKind::Chime;
  if (name == "tone") return SoundKind::Tone;
  if (name == "noise") return SoundKind::Noise;
  if (name == "chirp") return SoundKind::Chirp;
  return std::nullopt;
}

std::vector<float> SoundSynth::Render(SoundKind kind, float pitch, float seconds) {
  const double twoPi = 2 * std::numbers::pi;
  std::vector<float> samples;
  if (kind == SoundKind::Tone || kind == SoundKind::Noise || kind == SoundKind::Chirp) {
    const double length = seconds > 0 ? seconds : (kind == SoundKind::Chirp ? 0.25 : 0.5);
    // The fraction is cut, so 0.25 s gives 5512 samples; a tiny length still gives one.
    const int n = std::max(1, static_cast<int>(kSampleRate * length));
    uint32_t seed = 0x2545F491u;
    double low = 0;
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // 10 ms ramps at both ends: one-shots start and stop softly, loops join without a click.
      const double ramp = std::min({1.0, t / 0.01, (length - t) / 0.01});
      double v = 0;
      if (kind == SoundKind::Tone) {
        // The slow sine shifts the phase, which swings the frequency by 0.4 * 5 = 2 Hz either way
        // at any pitch.
        const double f = 440.0 * pitch;
        v = 0.5 * std::sin(twoPi * f * t + 0.4 * std::sin(twoPi * 5.0 * t));
      } else if (kind == SoundKind::Noise) {
        // Unsigned overflow wraps by definition. The top 24 bits are used because the low bits of
        // such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1;
        // A one-pole low pass whose corner follows the pitch: higher pitch, brighter hiss.
        const double k = std::clamp(0.08 * pitch, 0.01, 1.0);
        low += k * (white - low);
        // Smoothing lowers the level roughly with the square root of k; dividing by it keeps the
        // loudness similar across pitches. Peaks can pass 1, hence the clamp below.
        v = 0.9 * low / std::sqrt(k);
      } else {
        const double f0 = 600.0 * pitch, f1 = 2400.0 * pitch;
        // The phase is the integral of the rising frequency. Using f(t) * t instead would end the
        // sweep at 4200 Hz rather than 2400 at pitch 1.
        const double phase = twoPi * (f0 * t + (f1 - f0) * t * t / (2 * length));
        v = 0.5 * std::sin(phase);
      }
      samples.push_back(static_cast<float>(std::clamp(v * ramp, -1.0, 1.0)));
    }
  } else if (kind == SoundKind::Click) {
    // Multiplying first matters: 30 / 1000 alone is 0 in integers. This gives 661 samples;
    // `seconds` is not used.
    const int n = kSampleRate * 30 / 1000;
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double envelope = std::exp(-t * 180.0);
      samples.push_back(static_cast<float>(0.8 * envelope * std::sin(twoPi * 1800.0 * pitch * t)));
    }
  } else {
    const int n = kSampleRate * 600 / 1000;
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // A short attack keeps the start from clicking.
      const double attack = std::min(1.0, t / 0.005);
      const double envelope = attack * std::exp(-t * 6.0);
      const double tone = 0.6 * std::sin(twoPi * 880.0 * pitch * t) +
                          0.3 * std::sin(twoPi * 1320.0 * pitch * t) * std::exp(-t * 4.0);
      samples.push_back(static_cast<float>(0.7 * envelope * tone));
    }
  }
  return samples;
}

std::vector<uint8_t> SoundSynth::EncodeWav(const std::vector<float>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The size counts what follows these first 8 bytes: 661 samples make 1322 data bytes, 1358 here
  // and a file of 1366.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(sampleRate));
  PutU32(out, static_cast<uint32_t>(sampleRate * 2));
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples) {
    // Scaling by 32767 keeps both signs symmetric, and clamping first keeps the value within
    // int16_t.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

}  // namespace demo_content
