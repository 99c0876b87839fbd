// The clip machine on real engine players, with two encoded clips that chain.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/paths.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "engine/video/video_encoder.h"
#include "engine/video/video_player.h"
#include "toolkit/video/video_clip_state_machine.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// A red intro of 8 frames names "Loop" as its successor, and the blue loop of 5 frames repeats.
// Both are real files that the players decode, so the handover is tested with true decoding.
TEST(VideoClipChain, IntroHandsOverToALoopWithoutACut) {
  World world;
  const std::string folder = Paths::PersistentDataPath() + "/Bundles/chain";
  TestClipSpec intro;
  intro.width = 64;
  intro.height = 48;
  intro.frameCount = 8;
  intro.baseColor = Color32(220, 30, 30, 255);
  intro.label = "intro";
  TestClipSpec loop = intro;
  loop.frameCount = 5;
  loop.baseColor = Color32(30, 40, 220, 255);
  loop.label = "loop";
  ASSERT_TRUE(WriteTestClip(folder + "/intro.mp4", intro));
  ASSERT_TRUE(WriteTestClip(folder + "/loop.mp4", loop));

  SceneObject* movie = world.Create("Movie");
  SceneObject* spare = world.Create("Spare");
  // Index 0 is the player beside the machine and index 1 the spare. The first clip is prepared on
  // the spare, so the loop ends up on index 0.
  VideoPlayer* players[] = {movie->AddComponent<VideoPlayer>(), spare->AddComponent<VideoPlayer>()};
  MeshRenderer* renderers[] = {movie->AddComponent<MeshRenderer>(),
                               spare->AddComponent<MeshRenderer>()};
  int loopEnds = 0;
  // Counts passes on player 0, where the loop runs; three or more within the 90 steps show that it
  // repeats.
  players[0]->loopPointReached.Add([&](VideoPlayer&) { ++loopEnds; });
  auto* machine = movie->AddComponent<VideoClipStateMachine>();
  machine->slavePlayerGameObj = spare;
  machine->RegisterStates({ClipState("Intro", "chain/intro.mp4", "Loop", false),
                           ClipState("Loop", "chain/loop.mp4", true)});

  // From the first picture on, some shown renderer always holds a decoded frame.
  bool pictureUp = false;
  for (int i = 0; i < 90; ++i) {
    world.Step();
    bool shown = false;
    for (int p = 0; p < 2; ++p)
      shown = shown || (renderers[p]->enabled() && players[p]->frame() >= 0);
    // Steps before the first picture are let through, since nothing can be shown while the intro
    // is being prepared.
    if (shown) pictureUp = true;
    ASSERT_TRUE(shown || !pictureUp) << "a cut at step " << i;
  }

  ASSERT_EQ(machine->currentState()->Name(), "Loop");
  // The intro played on the spare player; the loop is back on the first one.
  EXPECT_TRUE(renderers[0]->enabled());
  EXPECT_FALSE(renderers[1]->enabled());
  EXPECT_TRUE(players[0]->isPlaying());
  EXPECT_TRUE(players[0]->isLooping);
  EXPECT_EQ(players[1]->frame(), -1) << "the intro's player was stopped";
  EXPECT_GE(loopEnds, 3);
  Color32 pixel = players[0]->texture()->GetPixel32(8, 4);
  // Encoding can change colours a little, so the test uses limits: the loop's base has red 30 and
  // blue 220, the intro's red 220 and blue 30.
  EXPECT_LT(pixel.r, 80);
  EXPECT_GT(pixel.b, 180);
  EXPECT_EQ(renderers[0]->sharedMaterial->GetTexture("_MainTex"), players[0]->texture());
  EXPECT_EQ(renderers[0]->sharedMaterial->shader->name(), "Unlit/Transparent");
}

}  // namespace
