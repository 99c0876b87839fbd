// AudioClip: a sound decoded at load (WAV or OGG Vorbis) into interleaved float samples
// in -1..1, kept whole in memory so the mixer never decodes while playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string clipName, int channels, int sampleRate, std::vector<float> samples);

  // Decodes a WAV (PCM 8/16/24/32-bit integer or 32-bit float) or an OGG Vorbis file,
  // chosen by its header. Null after an error log naming `name` when the data is not a
  // supported sound, is truncated, or declares sizes the data does not hold.
  static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes,
                                           const std::string& name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  // Sample frames per channel.
  int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples()) / sampleRate_ : 0; }
  // Interleaved: frame f, channel c is data()[f * channels() + c].
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<float> data_;
};

template <>
struct AssetTraits<AudioClip> {
  static constexpr const char* kind = "audio clip";
  static std::string NameOf(const AudioClip& c) { return c.name(); }
};

}  // namespace engine
