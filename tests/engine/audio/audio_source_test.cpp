/*
 * Plays sources placed in a test world and checks them in two ways: by mixing a few frames into a
 * buffer and comparing samples, or by stepping game time without mixing and reading the playing
 * state and position. The fixture's Source sets up a clip, volume and loop flag, and the tests
 * then start playback themselves or let activation do it. Mix pulls from the static AudioMixer, so
 * playing sources add up in one buffer, and a second Mix call goes on from where the first one
 * ended. The time scale is global too, so the fixture's destructor puts it back to 1.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

using namespace engine;
using World = engine::testing::World;

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// Samples are interleaved by channel: {0.4, -0.2, 0.4, -0.2} with two channels is two frames, each
// 0.4 left and -0.2 right.
std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels = 1, int rate = kRate) {
  return std::make_shared<AudioClip>("clip", channels, rate, std::move(samples));
}

// A mono clip of `seconds` holding one value.
std::shared_ptr<AudioClip> Constant(float value, double seconds) {
  return Clip(std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

std::vector<float> Mix(int frames) {
  // Prefilled with 99 so that a sample the mixer leaves unwritten fails the comparison instead of
  // passing as silence. Frame f has its left sample at 2f and its right one at 2f + 1.
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  AudioMixer::Mix(out.data(), frames);
  return out;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  ~AudioSourceTest() override { Time::SetTimeScale(1); }

  // The component is created before it has its clip, so the tests call Play once the fields are
  // set.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
    auto* s = world.CreateWith<AudioSource>("source");
    s->clip = std::move(clip);
    s->volume = volume;
    s->loop = loop;
    return s;
  }

  World world;
};

TEST_F(AudioSourceTest, MixesSourcesAsTheWeightedSum) {
  Source(Constant(0.8f, 0.1), 0.5f)->Play();
  Source(Clip({0.4f, -0.2f, 0.4f, -0.2f}, 2), 0.25f)->Play();  // stereo keeps its sides
  std::vector<float> out = Mix(2);
  // Left is 0.4 + 0.1 = 0.5 and right is 0.4 - 0.05 = 0.35.
  EXPECT_FLOAT_EQ(out[0], 0.8f * 0.5f + 0.4f * 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.8f * 0.5f - 0.2f * 0.25f);
  EXPECT_FLOAT_EQ(out[2], out[0]);
  EXPECT_FLOAT_EQ(out[3], out[1]);
  // The stereo clip ended after two frames: only the mono one (on both sides) is left.
  out = Mix(1);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  EXPECT_FLOAT_EQ(out[1], 0.4f);
}

TEST_F(AudioSourceTest, ResamplesByLinearInterpolationAndEndsInSilence) {
  // At half the mixer's rate each clip sample spans two output frames, so odd frames fall midway
  // between neighbours: 0, 0.5, 1, 0.5, 0. The three samples are used up after six frames.
  AudioSource* s = Source(Clip({0, 1, 0}, 1, kRate / 2));
  s->Play();
  std::vector<float> out = Mix(8);
  const std::vector<float> left = {0, 0.5f, 1, 0.5f, 0, 0, 0, 0};
  for (size_t f = 0; f < left.size(); ++f) {
    EXPECT_NEAR(out[2 * f], left[f], 1e-4) << f;
    EXPECT_FLOAT_EQ(out[2 * f], out[2 * f + 1]) << f;
  }
}

TEST_F(AudioSourceTest, LoopingWrapsToTheStart) {
  // Eight frames over a three-sample clip wrap twice within a single Mix call.
  Source(Clip({0.1f, 0.2f, 0.3f}), 1, true)->Play();
  std::vector<float> out = Mix(8);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
  for (int f = 0; f < 8; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-4) << f;
}

TEST_F(AudioSourceTest, PlayOneShotOverlapsTheClipAndItself) {
  AudioSource* s = Source(Constant(0.2f, 0.1), 0.5f);
  s->Play();
  auto shot = Constant(0.4f, 0.1);
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25 here, and 1.0 * 0.5 =
  // 0.5 for the next one.
  s->PlayOneShot(shot, 0.5f);
  s->PlayOneShot(shot, 1.0f);
  std::vector<float> out = Mix(1);
  EXPECT_FLOAT_EQ(out[0], 0.2f * 0.5f + 0.4f * 0.25f + 0.4f * 0.5f);

  // A one-shot keeps the source playing after its clip stopped... until Stop.
  AudioSource* quiet = Source(nullptr);
  quiet->PlayOneShot(shot);
  EXPECT_TRUE(quiet->isPlaying());
  quiet->Stop();
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, PauseSilencesAndStopEnds) {
  AudioSource* s = Source(Constant(0.5f, 0.1));
  s->Play();
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
}

TEST_F(AudioSourceTest, HeadlessPlayFollowsGameTime) {
  AudioSource* s = Source(Constant(0.5f, 0.5));
  s->Play();
  // Nothing calls Mix in this test; the position moves with the world's steps alone.
  world.StepSeconds(0.3);
  EXPECT_TRUE(s->isPlaying());
  const float at = s->time();
  EXPECT_NEAR(at, 0.3f, 0.02f);

  Time::SetTimeScale(0);
  // Two seconds is four times the clip's length, yet with a zero time scale the position must not
  // move.
  world.StepSeconds(2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), at);

  Time::SetTimeScale(1);
  // 0.3 + 0.25 s passes the end of the 0.5 s clip, so the source stops and its position returns to
  // 0.
  world.StepSeconds(0.25);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, HeadlessLoopKeepsPlayingAndDisableStops) {
  AudioSource* s = Source(Constant(0.5f, 0.5), 1, true);
  s->Play();
  world.StepSeconds(1.2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.5f);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  SceneObject* o = world.Create("holder");
  // Inactive first, so that the clip is in place by the time activation looks at playOnAwake.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Constant(0.5f, 0.5);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());

  SceneObject* o2 = world.Create("silent");
  o2->SetActive(false);
  auto* s2 = o2->AddComponent<AudioSource>();
  s2->clip = Constant(0.5f, 0.5);
  s2->playOnAwake = false;
  o2->SetActive(true);
  EXPECT_FALSE(s2->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceOrInactiveObjectPlaysNothing) {
  AudioSource* s = Source(Constant(0.5f, 0.5));
  // Keeps the re-enabling below from starting playback by itself, so isPlaying there depends on
  // Play.
  s->playOnAwake = false;
  for (bool disableSource : {true, false}) {
    SCOPED_TRACE(disableSource ? "source disabled" : "object inactive");
    if (disableSource)
      s->SetEnabled(false);
    else
      s->sceneObject().SetActive(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(Constant(0.25f, 0.5));
    EXPECT_FALSE(s->isPlaying());
    // Play and PlayOneShot account for one warning each. The capture is made anew in each pass, so
    // the count starts from zero.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    s->SetEnabled(true);
    s->sceneObject().SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
  }
}

}  // namespace
