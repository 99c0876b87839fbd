/*
 * Turns play requests into AudioVoice objects shared with the mixer. The source keeps one main
 * voice plus a list of one-shots, and Start opens the device if needed and hands each voice over.
 * Update then refreshes volume and loop and drops voices that ended. Once handed over, a voice's
 * fields are touched only under AudioMixer::Lock; Add and Remove are called with that lock
 * released.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"

namespace engine {

namespace {

bool VoicePlaying(const std::shared_ptr<AudioVoice>& v) {
  return v && v->active && !v->paused;
}

// Headless play: game time moves the voice; the mixer is not running it.
void Advance(AudioVoice& v, double dt) {
  if (!v.active || v.paused || !v.clip) return;
  const double length = v.clip->length();
  v.position += dt;
  if (v.position < length) return;
  // With a 2 s clip, position 2.2 wraps to 0.2, so the overshoot is kept. A zero-length clip ends
  // even when looping, because fmod by 0 gives NaN.
  if (v.loop && length > 0)
    v.position = std::fmod(v.position, length);
  else
    v.active = false;
}

}  // namespace

AudioSource::~AudioSource() {
  StopAll();
}

// Only the source's volume is capped at 1: volume 0.5 with scale 3 gives 1.5.
float AudioSource::AppliedVolume(float scale) const {
  return std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

void AudioSource::Start(const std::shared_ptr<AudioVoice>& voice) {
  Engine* engine = Engine::Current();
  // Without a current engine the dummy driver is requested.
  AudioMixer::EnsureDevice(engine ? engine->options().headless : true);
  AudioMixer::Add(voice);
}

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("Can not play a disabled audio source", this);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  if (main_) {
    auto lock = AudioMixer::Lock();
    main_->active = false;
  }
  // The old main voice is retired before the clip check, so Play without a clip still silences it.
  // One-shots keep playing.
  if (main_) AudioMixer::Remove(main_);
  main_.reset();
  if (!clip) return;
  main_ = std::make_shared<AudioVoice>();
  main_->clip = clip;
  main_->volume = AppliedVolume(1);
  main_->loop = loop;
  Start(main_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !CanPlay()) return;
  auto voice = std::make_shared<AudioVoice>();
  voice->clip = std::move(oneShot);
  voice->volume = AppliedVolume(volumeScale);
  // The scale is stored so that Update can recompute the volume when the source's own volume
  // changes.
  oneShots_.push_back({voice, volumeScale});
  Start(voice);
}

void AudioSource::StopAll() {
  std::vector<std::shared_ptr<AudioVoice>> voices;
  if (main_) voices.push_back(main_);
  for (auto& s : oneShots_) voices.push_back(s.voice);
  main_.reset();
  oneShots_.clear();
  {
    auto lock = AudioMixer::Lock();
    for (auto& v : voices) v->active = false;
  }
  for (auto& v : voices) AudioMixer::Remove(v);
}

void AudioSource::Stop() {
  StopAll();
}

// Marks only the voices that exist now; one started later begins unpaused.
void AudioSource::Pause() {
  auto lock = AudioMixer::Lock();
  if (main_) main_->paused = true;
  for (auto& s : oneShots_) s.voice->paused = true;
}

void AudioSource::UnPause() {
  auto lock = AudioMixer::Lock();
  if (main_) main_->paused = false;
  for (auto& s : oneShots_) s.voice->paused = false;
}

bool AudioSource::isPlaying() const {
  auto lock = AudioMixer::Lock();
  if (VoicePlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [](const OneShot& s) { return VoicePlaying(s.voice); });
}

float AudioSource::time() const {
  auto lock = AudioMixer::Lock();
  // A paused voice is still active, so its position is reported rather than 0.
  return main_ && main_->active ? static_cast<float>(main_->position) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  const bool gameTime = !AudioMixer::DeviceDrivesTime();
  const double dt = Time::deltaTime();
  // Holds the finished voices so they can be removed from the mixer after the lock is released.
  std::vector<std::shared_ptr<AudioVoice>> ended;
  {
    auto lock = AudioMixer::Lock();
    if (main_) {
      main_->volume = AppliedVolume(1);
      main_->loop = loop;
      if (gameTime) Advance(*main_, dt);
    }
    for (auto& s : oneShots_) {
      s.voice->volume = AppliedVolume(s.scale);
      if (gameTime) Advance(*s.voice, dt);
      if (!s.voice->active) ended.push_back(s.voice);
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.voice->active; });
    if (main_ && !main_->active) {
      ended.push_back(main_);
      main_.reset();
    }
  }
  for (auto& v : ended) AudioMixer::Remove(v);
}

void AudioSource::OnDisable() {
  StopAll();
}

void AudioSource::OnDestroy() {
  StopAll();
}

}  // namespace engine
