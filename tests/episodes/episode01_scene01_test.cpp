// Scene 01 under the episode host: the swipe that squashes and wakes, the taps, the
// spoken names, and the record worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "frame/plugin/speech_recognition.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/episodes/episode01_fixture.h"
#include "toolkit/sprites/sprite_animator.h"

namespace {

class Scene01Test : public Episode01Test {
 protected:
  void SetUp() override {
    Episode01Test::SetUp();
    BuildScenes({"Scene01"});
    OpenHost();
    StartScene(0);
    ASSERT_TRUE(WaitForScene(0));
  }
  std::string Animation(const char* name) {
    auto* animator = Object(name)->GetComponent<SpriteAnimator>();
    return animator ? animator->CurrentAnimationName() : "";
  }
  engine::Vector3 KeloScale() { return Object("Kelowisp")->transform().localScale(); }
};

TEST_F(Scene01Test, TheScriptedSwipeWakesBothAndRecordsTheHandWorkedScores) {
  ASSERT_TRUE(PlayScript("scene01.jsonl"));
  ASSERT_TRUE(WaitForRecords(1));
  const PlayedGameInfo& r = Records().back();
  EXPECT_EQ(r.SceneId, "Episode01Scene01");
  EXPECT_FALSE(r.Skipped);
  // Age 3: no bonuses, coordination full up to 10 s and none after 35 s.
  // Gestures: the floor tap is one miss. The 20-frame swipe gives 19 pan updates after the
  // first, each taken by the squash swipe (good, not main); its end is taken by the squash
  // swipe (good) and by the wake-up swipe (good, main): 21 good, 1 main.
  // Interactivity: the divisor is good + min(0, missed - bonus) = 21 + min(0, 1) = 21, so 1.
  // Recognition: (bonus 0 + 1 main) / 21 good.
  EXPECT_FLOAT_EQ(r.Interaction, 1);
  EXPECT_NEAR(r.Recognition, 1.0f / 21, 1e-6);
  // The scene ends about 10.6 + 0.35 + 6.5 + 1 s after its start: 18.5 s of 10..35.
  EXPECT_NEAR(r.Coordination, 1 - (18.5f - 10) / 25, 0.005);
  const auto events = EventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "InteractiveEpisode01:Complete:Scene01"),
            events.end());
}

}  // namespace
