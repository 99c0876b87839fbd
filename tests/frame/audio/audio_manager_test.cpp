/*
 * Runs the audio manager, its items, menu music, button clicks and the play and stop helpers in a
 * simulated world, where sound positions advance with the frames that Step runs. The manager is a
 * singleton created on first use, so whatever it should find at creation, such as stored volumes,
 * must be set before the first Manager() call. A volume set on it goes to the preferences and also
 * to the sources of the started items in that group. Components act in their Start, so most tests
 * build objects, step the world once and then look at the sources.
 */
#include "frame/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_item.h"
#include "frame/audio/audio_menu_music.h"
#include "frame/audio/button_sound_effect.h"
#include "frame/audio/register_audio_manager_types.h"
#include "toolkit/real_time.h"

using engine::AudioSource;
using engine::Prefs;
using engine::SceneObject;
using World = engine::testing::World;

namespace {

// 1/20 s frames: real-time gaps between clicks are whole frames.
engine::testing::WorldOptions Frames() {
  engine::testing::WorldOptions options;
  options.frameDelta = 0.05;
  return options;
}

// One channel of 2000 samples at 1000 per second lasts 2 s, or 40 of the 0.05 s frames. That is
// long enough to outlast the click gaps below and short enough to run out within a test.
std::shared_ptr<engine::AudioClip> TwoSeconds() {
  return std::make_shared<engine::AudioClip>("clip", 1, 1000, std::vector<float>(2000, 0.1f));
}

// The manager and its flags are static and outlive a test, so the constructor resets them before
// each test body runs.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : world(Frames()) {
    AudioManager::ResetForTests();
    AudioManager::ResetFlagsForTests();
  }

  // The source's own playOnAwake is switched off so that a playing source can only be the result
  // of Play, of an item or of a helper under test.
  AudioSource* Source(const std::string& name, float volume = 1) {
    auto* source = world.CreateWith<AudioSource>(name);
    source->playOnAwake = false;
    source->clip = TwoSeconds();
    source->volume = volume;
    return source;
  }

  // A started item on a source authored at `volume`.
  AudioItem* Item(bool isSfx, float volume, bool playOnAwake = false) {
    AudioSource* source = Source(isSfx ? "sfx" : "music", volume);
    auto* item = source->sceneObject().AddComponent<AudioItem>();
    item->isSfx = isSfx;
    item->playOnAwake = playOnAwake;
    // The step runs the item's Start, so the fields must be set before it. From then on the item
    // follows its group's volume.
    world.Step();
    return item;
  }

  static AudioManager& Manager() { return *Singleton<AudioManager>::Instance(); }

  World world;
};

TEST_F(AudioTest, WithoutStoredVolumesBothAreOneAndWrittenAtCreation) {
  ASSERT_FALSE(Prefs::HasKey("MusicVolume"));
  // This first call creates the manager, which writes the defaults as well as using them. The
  // missing key therefore had to be checked beforehand.
  EXPECT_EQ(Manager().MusicVolume(), 1.0f);
  EXPECT_EQ(Manager().SfxVolume(), 1.0f);
  EXPECT_TRUE(Prefs::HasKey("MusicVolume"));
  EXPECT_TRUE(Prefs::HasKey("SfxVolume"));
  // The fallback of -1 tells a stored 1 from a key that is absent.
  EXPECT_EQ(Prefs::GetFloat("SfxVolume", -1), 1.0f);
}

TEST_F(AudioTest, StoredVolumesAreReadAtCreation) {
  Prefs::SetFloat("MusicVolume", 0.25f);
  Prefs::SetFloat("SfxVolume", 0.75f);
  EXPECT_EQ(Manager().MusicVolume(), 0.25f);
  EXPECT_EQ(Manager().SfxVolume(), 0.75f);
  EXPECT_FALSE(AudioManager::ExitEpisodeOpen());
  EXPECT_FALSE(AudioManager::SettingsWindowOpen());
}

// A source's volume is its authored volume times the volume of its group.
TEST_F(AudioTest, GroupVolumesScaleOnlyTheirOwnItems) {
  AudioItem* sfx = Item(true, 0.5f);
  AudioItem* music = Item(false, 0.8f);
  struct Step {
    bool setSfx;
    float value;
    float sfxSource;
    float musicSource;
  };
  // The rows run in order on the same two items, and each leaves the other group as it was. Row
  // one gives 0.5 * 0.4 = 0.2 for sfx, row two 0.8 * 0.5 = 0.4 for music. The last row brings
  // music back from 0.4 to 0.8, which works only because the authored volume is the base, not the
  // current one.
  const Step steps[] = {
      {true, 0.4f, 0.2f, 0.8f},
      {false, 0.5f, 0.2f, 0.4f},
      {true, 0.0f, 0.0f, 0.4f},
      {false, 1.0f, 0.0f, 0.8f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE((s.setSfx ? "SfxVolume = " : "MusicVolume = ") + std::to_string(s.value));
    if (s.setSfx)
      Manager().SetSfxVolume(s.value);
    else
      Manager().SetMusicVolume(s.value);
    EXPECT_EQ(Prefs::GetFloat(s.setSfx ? "SfxVolume" : "MusicVolume", -1), s.value);
    EXPECT_FLOAT_EQ(sfx->source()->volume, s.sfxSource);
    EXPECT_FLOAT_EQ(music->source()->volume, s.musicSource);
  }
  // An item that starts later takes its group's current volume at once.
  Manager().SetSfxVolume(0.4f);
  EXPECT_FLOAT_EQ(Item(true, 0.5f)->source()->volume, 0.2f);
}

TEST_F(AudioTest, UnMuteRestoresGroupTimesAuthoredVolume) {
  Manager().SetSfxVolume(0.5f);
  AudioItem* sfx = Item(true, 0.8f);
  AudioItem* music = Item(false, 0.6f);
  Manager().UnMute();  // not muted: nothing
  EXPECT_FLOAT_EQ(sfx->source()->volume, 0.4f);

  // The argument is a further factor on the volume in force: sfx goes from 0.8 * 0.5 = 0.4 to 0.2,
  // music from 0.6 to 0.3. UnMute has to bring back the group volume too, so sfx returns to 0.4
  // and not to its authored 0.8.
  Manager().Mute(0.5f);
  EXPECT_TRUE(Manager().isMuted);
  EXPECT_FLOAT_EQ(sfx->source()->volume, 0.2f);
  EXPECT_FLOAT_EQ(music->source()->volume, 0.3f);
  Manager().UnMute();
  EXPECT_FALSE(Manager().isMuted);
  EXPECT_FLOAT_EQ(sfx->source()->volume, 0.4f);
  EXPECT_FLOAT_EQ(music->source()->volume, 0.6f);
}

TEST_F(AudioTest, DestroyedItemsLeaveTheRegistry) {
  AudioItem* kept = Item(true, 1);
  AudioItem* gone = Item(true, 1);
  ASSERT_EQ(Manager().registeredAudioItems.size(), 2u);
  // The registry is looked at only after a step, which gives the destruction a frame to take
  // effect.
  engine::Destroy(&gone->sceneObject());
  world.Step();
  ASSERT_EQ(Manager().registeredAudioItems.size(), 1u);
  EXPECT_EQ(Manager().registeredAudioItems[0].get(), kept);
}

TEST_F(AudioTest, PlayOnAwakePlaysAtStartAndAtEachReEnablingOnly) {
  SceneObject* holder = world.Create("voice");
  // The object is inactive while its components are added, so the flag and the clip are in place
  // before the first enabling.
  holder->SetActive(false);
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = TwoSeconds();
  auto* item = holder->AddComponent<AudioItem>();
  item->playOnAwake = true;

  holder->SetActive(true);  // the first enabling: Start will play
  EXPECT_FALSE(source->isPlaying());
  world.Step();
  EXPECT_TRUE(source->isPlaying());

  // 50 frames are 2.5 s, past the end of the 2 s clip, so any sound after this comes from the
  // re-enabling.
  world.Step(50);  // the clip is over
  ASSERT_FALSE(source->isPlaying());
  holder->SetActive(false);
  holder->SetActive(true);
  // Start has already run, so the enabling itself plays the clip, with no step in between.
  EXPECT_TRUE(source->isPlaying());

  // Without the flag nothing plays by itself.
  AudioItem* quiet = Item(true, 1);
  quiet->sceneObject().SetActive(false);
  quiet->sceneObject().SetActive(true);
  EXPECT_FALSE(quiet->source()->isPlaying());
}

TEST_F(AudioTest, ASecondMenuMusicDestroysItselfAndTheFirstPlaysOn) {
  AudioSource* first = Source("menu music");
  first->sceneObject().AddComponent<AudioMenuMusic>();
  first->Play();
  world.Step();
  ASSERT_TRUE(Manager().IsMenuBackgroundMusicRegistered());
  EXPECT_EQ(Manager().menuAudio.get(), &first->sceneObject());
  // The first music object has been moved to the persistent scene, which lets it outlast the menu
  // scene.
  EXPECT_EQ(first->sceneObject().scene(), &world.stage().persistentScene());

  AudioSource* second = Source("menu music");  // the menu scene loaded again
  second->sceneObject().AddComponent<AudioMenuMusic>();
  // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle after
  // the step.
  engine::Ref<SceneObject> secondObject(&second->sceneObject());
  world.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(Manager().menuAudio.get(), &first->sceneObject());
  EXPECT_TRUE(first->isPlaying());

  // The switch works on the whole object, so its active flag shows the result.
  Manager().EnableMenuMusic(false);
  EXPECT_FALSE(first->sceneObject().activeSelf());
  Manager().EnableMenuMusic(true);
  EXPECT_TRUE(first->sceneObject().activeSelf());
}

TEST_F(AudioTest, EnableMenuMusicWithoutOneDoesNothing) {
  EXPECT_FALSE(Manager().IsMenuBackgroundMusicRegistered());
  // With no music object registered the call must simply return; getting through it is the check.
  Manager().EnableMenuMusic(true);
}

TEST_F(AudioTest, PlaySoundRestartsUnlessToldToSkipAPlayingSource) {
  struct Case {
    const char* name;
    bool skipIfAlreadyPlaying;
    int through;  // 0 the source, 1 another component of its object, 2 the object
    bool restarts;
  };
  const Case cases[] = {
      {"skip, source", true, 0, false},    {"skip, object", true, 2, false},
      {"restart, source", false, 0, true}, {"restart, sibling", false, 1, true},
      {"restart, object", false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* source = Source(c.name);
    auto* sibling = source->sceneObject().AddComponent<ButtonSoundEffect>();
    source->Play();
    world.Step(10);
    // 10 frames of 0.05 s put the position at 0.5 s. Afterwards a restart shows as 0 and a skipped
    // call as an unchanged 0.5.
    ASSERT_NEAR(source->time(), 0.5f, 1e-3);
    if (c.through == 0) AudioExtensions::PlaySound(source, c.skipIfAlreadyPlaying);
    if (c.through == 1) AudioExtensions::PlaySound(sibling, c.skipIfAlreadyPlaying);
    if (c.through == 2) AudioExtensions::PlaySound(&source->sceneObject(), c.skipIfAlreadyPlaying);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), c.restarts ? 0.0f : 0.5f, 1e-3);
  }
  // A stopped source plays also when skipping.
  AudioSource* idle = Source("idle");
  AudioExtensions::PlaySound(idle, true);
  EXPECT_TRUE(idle->isPlaying());
}

TEST_F(AudioTest, StopSoundStopsTheSourceOfAComponentOrObject) {
  AudioSource* a = Source("a");
  AudioSource* b = Source("b");
  auto* sibling = b->sceneObject().AddComponent<ButtonSoundEffect>();
  a->Play();
  b->Play();
  AudioExtensions::StopSound(&a->sceneObject());
  AudioExtensions::StopSound(sibling);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(AudioTest, NothingWithoutASource) {
  SceneObject* bare = world.Create("bare");
  auto* effect = bare->AddComponent<ButtonSoundEffect>();
  AudioExtensions::PlaySound(effect);
  AudioExtensions::PlaySound(bare, true);
  AudioExtensions::StopSound(effect);
  AudioExtensions::StopSound(bare);
  // The casts choose between the object and the component overload, since a bare nullptr fits
  // both.
  AudioExtensions::PlaySound(static_cast<SceneObject*>(nullptr));
  AudioExtensions::StopSound(static_cast<engine::Component*>(nullptr));
  effect->PlayButtonSoundClick();
}

// 10 frames are 0.5 s, under the limit, so the second click is ignored; 14 frames are 0.7 s and it
// sounds.
TEST_F(AudioTest, ButtonClickSoundsAtMostOncePerSixTenthsOfASecond) {
  struct Case {
    int framesApart;  // of 0.05 s
    bool secondPlays;
  };
  for (const Case c : {Case{10, false}, Case{14, true}}) {
    SCOPED_TRACE(c.framesApart);
    AudioSource* source = Source("button");
    auto* effect = source->sceneObject().AddComponent<ButtonSoundEffect>();
    world.Step();
    effect->PlayButtonSoundClick();  // the first click sounds, even right after start-up
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(effect->lastPlayTime, RealTime::time());
    world.Step(c.framesApart);
    const float played = source->time();
    effect->PlayButtonSoundClick();
    // The 2 s clip is still running at either gap, so only the position tells a restart from an
    // ignored click.
    EXPECT_NEAR(source->time(), c.secondPlays ? 0.0f : played, 1e-4);
  }
}

TEST(AudioRegistrationTest, ScenesCanNameTheTypesAndTheirFields) {
  engine::TypeRegistry registry;
  RegisterAudioManagerTypes(registry);
  const engine::TypeInfo* item = registry.Find("AudioItem");
  ASSERT_NE(item, nullptr);
  std::vector<std::string> fields;
  for (const auto& f : item->fields()) fields.push_back(f->name());
  // The vectors are compared in order, so the fields must also be registered in this sequence.
  EXPECT_EQ(fields, (std::vector<std::string>{"isSfx", "playOnAwake"}));
  EXPECT_NE(registry.Find("AudioMenuMusic"), nullptr);
  const engine::TypeInfo* button = registry.Find("ButtonSoundEffect");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->FindMethod("PlayButtonSoundClick"), nullptr);
}

}  // namespace
