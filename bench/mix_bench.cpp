// Cost of mixing 32 playing sounds: the mixer's own function on a buffer, as the audio
// device's thread calls it. "core_share_pct" is the share of one core that mixing in real
// time takes (CPU time per buffer over the buffer's duration); it must stay under 5 %.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/world.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Seconds of a tone at the rate and channel count, so that the mixer interpolates
// (44.1 kHz and 22.05 kHz against its 48 kHz) and handles mono and stereo alike.
std::shared_ptr<engine::AudioClip> Tone(int rate, int channels, float hz) {
  const int frames = rate * 2;
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples[static_cast<size_t>(f) * channels + c] =
          0.2f * std::sin(6.2831853f * hz * (c + 1) * f / rate);
  return std::make_shared<engine::AudioClip>("tone", channels, rate, std::move(samples));
}

void BM_Mix32Sources(benchmark::State& state) {
  constexpr int kSources = 32;
  constexpr int kFrames = 1024;  // one device buffer, 21.3 ms at 48 kHz
  engine::testing::World world;
  const std::shared_ptr<engine::AudioClip> clips[] = {Tone(44100, 2, 440), Tone(22050, 1, 330),
                                                      Tone(48000, 2, 550)};
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < kSources; ++i) {
    auto* source = world.CreateWith<engine::AudioSource>("source");
    source->playOnAwake = false;
    source->clip = clips[i % 3];
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    sources.push_back(source);
  }
  std::vector<float> buffer(static_cast<size_t>(kFrames) * engine::AudioMixer::kChannels);
  double cpuSeconds = 0;
  int64_t buffers = 0;
  for (auto _ : state) {
    const double before = ThreadCpuSeconds();
    engine::AudioMixer::Mix(buffer.data(), kFrames);
    cpuSeconds += ThreadCpuSeconds() - before;
    ++buffers;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  int playing = 0;
  for (auto* source : sources) playing += source->isPlaying() ? 1 : 0;
  const double bufferSeconds = double(kFrames) / engine::AudioMixer::kSampleRate;
  state.counters["sources_playing"] = playing;
  state.counters["core_share_pct"] =
      100.0 * cpuSeconds / std::max<int64_t>(1, buffers) / bufferSeconds;
}

BENCHMARK(BM_Mix32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
