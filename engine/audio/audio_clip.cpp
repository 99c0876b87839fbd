#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/log.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
  Log::Error("Audio clip '" + name + "' cannot be decoded: " + why);
  return nullptr;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& b, const std::string& name) {
  const size_t size = b.size();
  if (size < 12) return Fail(name, "truncated RIFF header");
  // The RIFF size may not exceed what is there; a smaller one limits the chunks we read.
  const uint64_t riffEnd = uint64_t(U32(&b[4])) + 8;
  if (riffEnd > size) return Fail(name, "RIFF size runs past the end of the data");
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  size_t pos = 12;
  while (pos + 8 <= riffEnd) {
    const uint8_t* chunk = &b[pos];
    const uint64_t chunkSize = U32(chunk + 4);
    if (pos + 8 + chunkSize > riffEnd)
      return Fail(name, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                            "' runs past the end of the data");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return Fail(name, "format chunk too short");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      if (format == kFormatExtensible) {
        if (chunkSize < 40) return Fail(name, "extensible format chunk too short");
        format = U16(body + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = body;
      pcmSize = static_cast<size_t>(chunkSize);
    }
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);  // chunks are word-aligned
  }
  if (!haveFormat) return Fail(name, "no format chunk");
  if (!pcm) return Fail(name, "no data chunk");
  if (channels == 0 || rate == 0) return Fail(name, "no channels or no sample rate");
  const bool isFloat = format == kFormatFloat && bits == 32;
  const bool isInt = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isInt)
    return Fail(name, "unsupported sample format " + std::to_string(format) + " with " +
                          std::to_string(bits) + " bits");
  const size_t bytesPerSample = bits / 8;
  const size_t frameBytes = bytesPerSample * channels;
  const size_t frames = pcmSize / frameBytes;
  std::vector<float> out(frames * channels);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = pcm + i * bytesPerSample;
    float v = 0;
    if (isFloat) {
      std::memcpy(&v, s, 4);
    } else if (bits == 8) {
      v = (static_cast<int>(s[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    } else if (bits == 16) {
      v = static_cast<int16_t>(U16(s)) / 32768.0f;
    } else if (bits == 24) {
      int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (uint32_t(s[2]) << 24)) >> 8;
      v = x / 8388608.0f;
    } else {
      v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
    }
    out[i] = v;
  }
  return std::make_shared<AudioClip>(name, channels, static_cast<int>(rate), std::move(out));
}

std::shared_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& b, const std::string& name) {
  if (b.size() > static_cast<size_t>(INT32_MAX)) return Fail(name, "file too large");
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  const int frames =
      stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &decoded);
  if (frames < 0 || !decoded || channels <= 0 || rate <= 0) {
    free(decoded);
    return Fail(name, "not a readable OGG Vorbis stream");
  }
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < out.size(); ++i) out[i] = decoded[i] / 32768.0f;
  free(decoded);
  return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
}

}  // namespace

AudioClip::AudioClip(std::string clipName, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(clipName)),
      channels_(channels),
      sampleRate_(sampleRate),
      data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes,
                                             const std::string& name) {
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, name);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
  return Fail(name, "neither WAV nor OGG");
}

}  // namespace engine
