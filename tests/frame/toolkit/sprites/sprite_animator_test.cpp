/*
 * Checks how an animator turns elapsed time into frame numbers on a strip renderer, and how a
 * generator builds a scene of such animators from a sprite database. Most animator tests call
 * Start and Step by hand, so they know the time of a step exactly and read the frame from the
 * renderer after it. One test leaves the stepping to the engine, to show that game time drives it.
 * The generator test loads a small database and inspects the objects made from it.
 */
#include "toolkit/sprites/sprite_animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "frame/plugin/file_system_plugin.h"
#include "sprite_test_support.h"
#include "toolkit/sprites/register_sprite_types.h"
#include "toolkit/sprites/scene_generator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::LogType;

// Puts the values that vary most first; the record plays forward once, with no follow-up, unless
// told otherwise.
AnimationInfo Anim(const std::string& name, int start, int end, bool looped, bool reversed = false,
                   int repeat = 0, const std::string& next = "") {
  AnimationInfo a;
  a.name = name;
  a.startFrame = start;
  a.endFrame = end;
  a.looped = looped;
  a.reversed = reversed;
  a.repeatTime = repeat;
  a.nextAnimation = next;
  return a;
}

// The animator's steps are driven by hand here; the engine's own fixed step is tested below.
class SpriteAnimatorTest : public ::testing::Test {
 protected:
  // Each call makes a new object and points renderer and animator at it; older ones stay in the
  // world but are no longer stepped. The renderer's index is set before Start because the default
  // animation begins from it.
  SpriteAnimator* Make(std::vector<AnimationInfo> animations, int fps = 10,
                       float rendererIndex = 0) {
    engine::SceneObject* object = world.Create("anim");
    renderer = object->AddComponent<SpriteStripRenderer>();
    renderer->spriteIndex = rendererIndex;
    animator = object->AddComponent<SpriteAnimator>();
    animator->fps = fps;
    animator->animations = std::move(animations);
    animator->Start();
    return animator;
  }
  // The frame shown after each of `steps` steps of `delta` seconds.
  std::vector<int> Run(int steps, float delta = 0.1f) {
    std::vector<int> shown;
    for (int i = 0; i < steps; ++i) {
      animator->Step(delta);
      // The index is a float; the cast drops its fraction and leaves the frame shown.
      shown.push_back(static_cast<int>(renderer->spriteIndex));
    }
    return shown;
  }

  engine::testing::World world;
  engine::LogCapture log;
  SpriteStripRenderer* renderer = nullptr;
  SpriteAnimator* animator = nullptr;
};

// At 10 frames per second a step of 0.1 s moves one frame. Looping over 0 to 4 wraps from 3 to 0,
// and in reverse from 0 to 3, so frame 4 is not shown again. One repeat of 2 to 4 plays the range
// twice and then rests on 4, while a reversed run rests on its start frame.
TEST_F(SpriteAnimatorTest, CursorsMoveThroughLoopsRepeatsAndReversals) {
  struct Case {
    const char* what;
    AnimationInfo animation;
    float rendererIndex;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"looped forward skips the end frame", Anim("a", 0, 4, true), 0, {1, 2, 3, 0, 1, 2}},
      {"looped reversed", Anim("a", 0, 4, true, true), 4, {3, 2, 1, 0, 3, 2}},
      {"looped on one frame", Anim("a", 3, 3, true), 0, {3, 3, 3}},
      {"once with a repeat, then rests",
       Anim("a", 2, 4, false, false, 1),
       2,
       {3, 4, 2, 3, 4, 4, 4}},
      {"reversed once", Anim("a", 1, 3, false, true), 3, {2, 1, 1, 1}},
      // The cursor starts at the renderer's frame, not at the animation's first.
      {"default starts at the renderer's frame",
       Anim("a", 10, 12, false),
       7,
       {8, 9, 10, 11, 12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make({c.animation}, 10, c.rendererIndex);
    EXPECT_EQ(Run(static_cast<int>(c.shown.size())), c.shown);
  }
}

TEST_F(SpriteAnimatorTest, FramesFollowTheRateAndHugeSkipsWarn) {
  // 25 frames per second for 0.02 s is half a frame, so the index moves on every second step:
  // fractions add up instead of being lost.
  Make({Anim("a", 0, 100, true)}, 25);
  EXPECT_EQ(Run(6, 0.02f), (std::vector<int>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(log.Count(LogType::Warning), 0);

  // 32 x 0.0625 is 2 frames in a step, which passes without a warning.
  Make({Anim("a", 0, 100, true)}, 32);
  EXPECT_EQ(Run(3, 0.0625f), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(log.Count(LogType::Warning), 0);

  // 64 x 0.0625 is 4 frames in a step. Both steps warn, but the index still moves the full 4 and
  // time is not dropped.
  Make({Anim("a", 0, 100, true)}, 64);
  EXPECT_EQ(Run(2, 0.0625f), (std::vector<int>{4, 8}));
  EXPECT_EQ(log.Count(LogType::Warning), 2);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Detected a huge frame skip. Delta: 0.0625"));
}

// The third step would go past the end of "intro", so it already shows frame 5, the first of
// "idle", and no step is spent resting on frame 2.
TEST_F(SpriteAnimatorTest, AFinishedAnimationStartsItsFollowUpInTheSameStep) {
  Make({Anim("intro", 0, 2, false, false, 0, "idle"), Anim("idle", 5, 8, true)});
  std::vector<std::string> started;
  // Set after Make, so the start of the default animation is not recorded. The name is read inside
  // the callback, which shows that the new animation is current before the event is raised.
  animator->AnimationChanged = [&] { started.push_back(animator->CurrentAnimationName()); };
  EXPECT_EQ(Run(3), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(started, std::vector<std::string>{"idle"});
  EXPECT_EQ(animator->CurrentAnimationName(), "idle");
  EXPECT_EQ(Run(2), (std::vector<int>{6, 7}));
}

TEST_F(SpriteAnimatorTest, PlayingByNameRestartsUnlessAskedToSkip) {
  Make({Anim("a", 0, 9, false), Anim("b", 20, 29, false), Anim("b", 40, 49, false)});
  EXPECT_EQ(animator->CurrentAnimationName(), "a");
  int changes = 0;
  animator->AnimationChanged = [&] { ++changes; };
  Run(3);
  // Asked to skip what is already playing, the call raises no event and leaves the cursor at 3.
  // With false, the same call starts over from 0.
  animator->PlayAnimation("a", true);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(animator->currentFrame, 3);
  animator->PlayAnimation("a", false);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(animator->currentFrame, 0);
  // "b" is not the current animation, so the skip flag does not hold it back.
  animator->PlayAnimation("b", true);  // the first record of that name
  EXPECT_EQ(animator->currentFrame, 20);
  // Names are case-sensitive. An unknown one logs an error and leaves the current animation
  // running.
  animator->PlayAnimation("B", false);
  EXPECT_TRUE(log.Contains(LogType::Error, "Could not find animation: B"));
  EXPECT_EQ(animator->CurrentAnimationName(), "b");
  // The current record is played in place: editing it changes what plays.
  animator->currentAnimation()->endFrame = 21;
  EXPECT_EQ(Run(3), (std::vector<int>{21, 21, 21}));
}

TEST_F(SpriteAnimatorTest, IdleStoppedAndPausedAnimatorsLeaveTheRendererAlone) {
  // Without animations there is nothing to start, and the renderer keeps the index 3 it was given.
  Make({}, 10, 3);
  EXPECT_EQ(animator->CurrentAnimationName(), "");
  EXPECT_EQ(Run(2), (std::vector<int>{3, 3}));

  Make({Anim("a", 0, 9, true)}, 10);
  // Index 5 is past the single record, and Start runs a second time; neither may switch playing
  // back on.
  animator->defaultAnimationIndex = 5;
  animator->play = false;
  animator->Start();
  EXPECT_FALSE(animator->play);  // the start of the default animation keeps `play`
  EXPECT_EQ(Run(2), (std::vector<int>{0, 0}));

  Make({Anim("a", 0, 9, true)}, 10);
  renderer->SetEnabled(false);
  EXPECT_EQ(Run(2), (std::vector<int>{0, 0}));
  // The counter must not gather time while the renderer is disabled, or the first step after
  // enabling it would jump several frames.
  EXPECT_FLOAT_EQ(animator->currentCounter, 0);
  renderer->SetEnabled(true);
  EXPECT_EQ(Run(1), (std::vector<int>{1}));

  // A rate of 0 or below cannot move the cursor. The first step reports it and turns playing off,
  // so three steps log one error and not three.
  for (int fps : {0, -5}) {
    SCOPED_TRACE(fps);
    log.Clear();
    Make({Anim("a", 0, 9, true)}, fps);
    EXPECT_EQ(Run(3), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(animator->play);
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
}

// The range is long enough not to wrap within a second. At 25 frames per second the index should
// be near 25, with 2 allowed for fixed steps that do not line up with the frames.
TEST_F(SpriteAnimatorTest, TheEnginesFixedStepDrivesTheAnimatorAndTimeScaleZeroFreezesIt) {
  engine::SceneObject* object = world.Create("anim");
  renderer = object->AddComponent<SpriteStripRenderer>();
  animator = object->AddComponent<SpriteAnimator>();
  animator->fps = 25;
  animator->animations = {Anim("a", 0, 1000, true)};
  world.StepSeconds(1.0);
  EXPECT_NEAR(renderer->spriteIndex, 25, 2);
  float frozen = renderer->spriteIndex;
  engine::Time::SetTimeScale(0);
  world.StepSeconds(1.0);
  // Restored before the check, so the stopped time cannot reach later tests.
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(renderer->spriteIndex, frozen);
}

TEST(SceneGeneratorTest, BuildsOneAnimatedRendererPerStrip) {
  engine::testing::World world;
  // The base path is set through a static call and not on the world, so the test sets it again at
  // its end.
  Tollivar::IO::FileSystemPlugin::SetBasePath(world.dataDir());
  // The copy of the database object takes only registered components.
  RegisterSpriteTypes(engine::TypeRegistry::Global());
  const std::string xml = R"(<r>
    <SpriteStrip name="Walk" frameTime="1" pivotX="0" pivotY="0" centerOrigin="true">
      <Rectangle x="0" y="0" width="1" height="1" trimX="0" trimY="0" trimWidth="1" trimHeight="1" />
      <Rectangle x="0" y="0" width="1" height="1" trimX="0" trimY="0" trimWidth="1" trimHeight="1" />
      <Rectangle x="0" y="0" width="1" height="1" trimX="0" trimY="0" trimWidth="1" trimHeight="1" />
    </SpriteStrip>
    <SpriteStrip name="still" frameTime="1" pivotX="0" pivotY="0" centerOrigin="true">
      <Rectangle x="0" y="0" width="1" height="1" trimX="0" trimY="0" trimWidth="1" trimHeight="1" />
    </SpriteStrip>
  </r>)";
  auto* database = sprite_test::ConfiguredDatabase(world, "db", xml);
  database->LoadDatabase();
  auto* generator = world.CreateWith<SceneGenerator>("generator");
  // A step with the generate flag untouched must build nothing.
  world.Step();
  EXPECT_FALSE(engine::SceneObject::Find("GeneratedScene"));

  generator->databaseComponent = database;
  // The flag works as a one-time request: the next step builds the scene and clears it.
  generator->generate = true;
  world.Step();
  EXPECT_FALSE(generator->generate);
  engine::SceneObject* root = engine::SceneObject::Find("GeneratedScene");
  ASSERT_TRUE(root);
  // The database copy comes first, then one object per strip in the order of the XML.
  ASSERT_EQ(root->children().size(), 3u);
  EXPECT_EQ(root->children()[0]->name, "Database");
  EXPECT_TRUE(root->children()[0]->GetComponent<SpriteDatabaseComponent>());
  const engine::SceneObject& walk = *root->children()[1];
  // The strip is written "Walk" in the XML; objects and renderers use the lower-case name.
  EXPECT_EQ(walk.name, "walk");
  EXPECT_TRUE(walk.GetComponent<engine::MeshFilter>());
  EXPECT_TRUE(walk.GetComponent<engine::MeshRenderer>());
  auto* renderer = walk.GetComponent<SpriteStripRenderer>();
  ASSERT_TRUE(renderer);
  // The renderer refers to the original component handed to the generator, not to the copy under
  // the generated root.
  EXPECT_EQ(renderer->spriteDatabaseComponent.get(), database);
  EXPECT_EQ(renderer->spriteStripName, "walk");
  auto* animator = walk.GetComponent<SpriteAnimator>();
  ASSERT_EQ(animator->animations.size(), 1u);
  EXPECT_EQ(animator->animations[0].name, "default");
  EXPECT_TRUE(animator->animations[0].looped);
  // Three rectangles make frames 0 to 2, so the default animation ends at 2.
  EXPECT_EQ(animator->animations[0].endFrame, 2);
  // A strip with a single frame still gets an animator, but there is nothing for it to play.
  EXPECT_TRUE(root->children()[2]->GetComponent<SpriteAnimator>()->animations.empty());
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
}

}  // namespace
