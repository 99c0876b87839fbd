/*
 * Mixes the active voices into interleaved stereo floats, either from the SDL device callback or
 * through a direct call to Mix. One mutex guards the voice list and the playback state that mixing
 * changes, since the callback runs on SDL's audio thread. Voices enter through Add and leave
 * through Remove, or drop out of the list once they become inactive. In headless mode the callback
 * writes silence and leaves the voices alone.
 */
#include "engine/audio/audio_mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct MixerState {
  std::mutex mutex;
  std::vector<std::shared_ptr<AudioVoice>> voices;
  SDL_AudioDeviceID device = 0;
  // Remembers the attempt, not its success, so a failed open is not repeated on each call.
  bool triedOpen = false;
  bool headless = true;
};

// Never destroyed: the device thread may still call back while statics are torn down.
MixerState& S() {
  static MixerState* s = new MixerState;
  return *s;
}

// Reads one channel of a clip at a fractional frame by linear interpolation. Past the last
// frame a looping clip interpolates towards its first frame, a one-time clip holds still.
float Sample(const AudioClip& clip, double frame, int channel, bool loop) {
  const int frames = clip.samples();
  const int ch = clip.channels();
  const auto& d = clip.data();
  const int i0 = static_cast<int>(frame);
  const float t = static_cast<float>(frame - i0);
  int i1 = i0 + 1;
  if (i1 >= frames) i1 = loop ? 0 : frames - 1;
  const float a = d[static_cast<size_t>(i0) * ch + channel];
  const float b = d[static_cast<size_t>(i1) * ch + channel];
  return a + (b - a) * t;
}

// Adds one voice to out and advances its position, which is in seconds, not in frames. The caller
// holds the mutex and has checked that the clip is set.
void MixVoice(AudioVoice& v, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const int clipFrames = clip.samples();
  if (clipFrames == 0 || clip.frequency() <= 0) {
    v.active = false;
    return;
  }
  const double length = static_cast<double>(clipFrames) / clip.frequency();
  const double step = 1.0 / AudioMixer::kSampleRate;
  const bool mono = clip.channels() == 1;
  for (int f = 0; f < frames; ++f) {
    if (v.position >= length) {
      if (!v.loop) {
        v.active = false;
        return;
      }
      // Keeps the overshoot so the loop stays in time: position 2.5 in a clip of 2 seconds
      // continues at 0.5.
      v.position = std::fmod(v.position, length);
    }
    // Rounding can lift the product to clipFrames itself; the cap keeps the index in Sample on the
    // last frame, 99 for a clip of 100.
    const double frame = std::min(v.position * clip.frequency(), clipFrames - 1e-9);
    const float left = Sample(clip, frame, 0, v.loop);
    // A mono clip plays equally on both sides; of a clip with more than two channels, the first
    // two are heard.
    const float right = mono ? left : Sample(clip, frame, 1, v.loop);
    out[2 * f] += left * v.volume;
    out[2 * f + 1] += right * v.volume;
    v.position += step;
  }
}

void MixLocked(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * AudioMixer::kChannels, 0.0f);
  auto& voices = S().voices;
  for (auto& v : voices)
    if (v->active && !v->paused && v->clip) MixVoice(*v, out, frames);
  // Done after the loop, so no voice is erased while the list is being walked. Paused voices are
  // still active and stay.
  std::erase_if(voices, [](const std::shared_ptr<AudioVoice>& v) { return !v->active; });
}

void Callback(void*, Uint8* stream, int len) {
  float* out = reinterpret_cast<float*>(stream);
  // len counts bytes: 8192 bytes are 1024 frames of two 4-byte floats.
  const int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  std::lock_guard lock(S().mutex);
  if (S().headless) {
    // Game time owns the positions headless; the dummy output is discarded anyway.
    std::fill(out, out + static_cast<size_t>(frames) * AudioMixer::kChannels, 0.0f);
    return;
  }
  MixLocked(out, frames);
}

}  // namespace

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(S().mutex);
  MixLocked(out, frames);
}

void AudioMixer::Add(std::shared_ptr<AudioVoice> voice) {
  std::lock_guard lock(S().mutex);
  S().voices.push_back(std::move(voice));
}

void AudioMixer::Remove(const std::shared_ptr<AudioVoice>& voice) {
  std::lock_guard lock(S().mutex);
  std::erase(S().voices, voice);
}

// The mutex is not recursive, so a caller that holds this lock must not call Add, Remove, Mix or
// DeviceDrivesTime.
std::unique_lock<std::mutex> AudioMixer::Lock() {
  return std::unique_lock(S().mutex);
}

bool AudioMixer::EnsureDevice(bool headless) {
  MixerState& s = S();
  if (s.triedOpen) return s.device != 0;
  s.triedOpen = true;
  {
    std::lock_guard lock(s.mutex);
    s.headless = headless;
  }
  // The hint must be set before the audio subsystem starts, or SDL picks a real driver.
  if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio output unavailable: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = Callback;
  SDL_AudioSpec have{};
  // No format changes are allowed, so SDL converts if the hardware differs and the callback can
  // rely on float stereo.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.device == 0) {
    Log::Warning(std::string("Audio device cannot be opened: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; the callback starts from here.
  SDL_PauseAudioDevice(s.device, 0);
  return true;
}

bool AudioMixer::DeviceDrivesTime() {
  std::lock_guard lock(S().mutex);
  return S().device != 0 && !S().headless;
}

void AudioMixer::CloseDevice() {
  MixerState& s = S();
  if (s.device != 0) {
    // Called without the mutex: closing waits for a running callback, and that callback may itself
    // be waiting for the mutex.
    SDL_CloseAudioDevice(s.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = 0;
  }
  // Lets a later EnsureDevice try again, also after a failed open.
  s.triedOpen = false;
}

}  // namespace engine
