// Builds WAV files in memory for the audio tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_test {

// Lowest byte first, whatever the host's byte order: 16 becomes 10 00 00 00 in hex.
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// `format` 1 is integer PCM, 3 is float; `data` holds the raw sample bytes.
inline std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate,
                                    uint16_t bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // Counts what follows this field: "WAVE", the fmt header and body, the data header, the data and
  // its pad byte. Three data bytes give 4 + 8 + 16 + 8 + 3 + 1 = 40.
  Put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size() + (data.size() & 1)));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  // Bytes per second, then bytes per frame: 1000 Hz stereo at 16 bits gives 4000 and 4.
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // RIFF chunks are padded to an even length; the data size written above leaves the pad byte out.
  if (data.size() & 1) b.push_back(0);
  return b;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  // The cast keeps the bit pattern, so -1 is stored as FF FF.
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

inline std::vector<uint8_t> Float32(const std::vector<float>& samples) {
  std::vector<uint8_t> b(samples.size() * 4);
  std::memcpy(b.data(), samples.data(), b.size());
  return b;
}

}  // namespace audio_test
