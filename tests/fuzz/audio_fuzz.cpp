// A sound file (WAV or OGG Vorbis, chosen by its header) decoded as a clip. Built twice,
// as the WAV and the OGG harness, each with its own seeds.
#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  engine::AudioClip::Decode(std::vector<uint8_t>(data, data + size), "fuzz");
  return 0;
}
