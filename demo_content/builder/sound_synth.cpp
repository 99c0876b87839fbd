#include "demo_content/builder/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo_content {
namespace {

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
  return std::nullopt;
}

std::vector<float> SoundSynth::Render(SoundKind kind, float pitch) {
  const double twoPi = 2 * std::numbers::pi;
  std::vector<float> samples;
  if (kind == SoundKind::Click) {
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
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

}  // namespace demo_content
