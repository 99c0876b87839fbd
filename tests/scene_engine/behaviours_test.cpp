// The small scene behaviours and the voice-record stubs.
#include <filesystem>
#include <fstream>

#include "engine/platform/paths.h"
#include "engine/render/sprite_renderer.h"
#include "scene_engine/behaviours/camera_drag_360.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "scene_engine/behaviours/scene_behaviours.h"
#include "scene_engine/voice/voice_recorder.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class BehavioursTest : public scene_test::SceneFixture {};

TEST_F(BehavioursTest, IndicatorsClampTheirTimesAndRemoveThemselves) {
  // The fade may take at most half the lifetime, so 1 s is cut to 0.4 s for a life of 0.8 s. The
  // third row asks for a life below the 0.1 s minimum.
  struct Case {
    float autoDestroy, fade;
    float clampedFade;
  } cases[] = {{0.8f, 1, 0.4f}, {0.8f, 0, 0}, {0.01f, 0, 0}};
  for (const Case& c : cases) {
    engine::SceneObject* o = world.Create("hint");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* script = o->AddComponent<IndicatorScript>();
    script->autoDestroyTime = c.autoDestroy;
    script->fadeTime = c.fade;
    // The reference turns false once the object is destroyed, whereas the raw sprite and script
    // pointers must not be used after that.
    engine::Ref<engine::SceneObject> alive(o);
    world.Step();
    EXPECT_FLOAT_EQ(script->fadeTime, c.clampedFade);
    float shown = std::max(c.autoDestroy, 0.1f);
    if (c.clampedFade > 0) {
      EXPECT_LT(sprite->color.a, 0.1f);  // fading in
      world.StepSeconds(0.4);
      EXPECT_GT(sprite->color.a, 0.9f);
    }
    // Stops 0.05 s short of the end, then steps past it. For the first row that is 0.4 + 0.35 =
    // 0.75 s, still there, and 0.85 s, gone.
    world.StepSeconds(shown - (c.clampedFade > 0 ? 0.4 : 0) - 0.05);
    EXPECT_TRUE(alive) << c.fade;
    world.StepSeconds(0.1);
    EXPECT_FALSE(alive) << c.fade;
  }
}

TEST_F(BehavioursTest, DragLookTurnsByTheScreenAndCoastsOnlyAfterAQuickRelease) {
  engine::SceneObject* camera = world.Create("Look");
  auto* look = camera->AddComponent<CameraDrag360>();
  look->SmoothTime = 0.5f;
  world.Step();
  ASSERT_TRUE(look->enabled());  // no gyroscope here: drag mode

  // Half the screen width to the right, and far up: yaw 60, pitch held at the limit.
  engine::InputScript::TouchDown(0, Vector2(100, 100));
  world.Step(10);
  engine::InputScript::TouchMove(0, Vector2(740, 790));
  world.Step();
  // Compares the angle between the rotations, because two quaternions with different components
  // can describe the same one.
  EXPECT_LT(engine::Quaternion::Angle(camera->transform().rotation(),
                                      engine::Quaternion::Euler(-35, 60, 0)),
            0.01f);
  // Holding still for 0.3 s before lifting the finger makes the release a slow one. The second
  // drag lifts one frame after its move and therefore coasts.
  world.StepSeconds(0.3);
  engine::InputScript::TouchUp(0);
  world.Step(2);
  EXPECT_FALSE(look->underInertia());

  engine::InputScript::TouchDown(0, Vector2(100, 100));
  world.Step(10);
  engine::InputScript::TouchMove(0, Vector2(400, 100));
  world.Step();
  engine::InputScript::TouchUp(0);
  world.Step();
  EXPECT_TRUE(look->underInertia());
  EXPECT_LE(std::fabs(look->yawVelocity()), 15.0f);
  // Coasting lasts no longer than SmoothTime, here 0.5 s.
  world.StepSeconds(0.6);
  EXPECT_FALSE(look->underInertia());
}

TEST_F(BehavioursTest, AnimationTimeOutReplaysAtItsDrawnInterval) {
  engine::SceneObject* o = world.Create("anim");
  o->AddComponent<SpriteStripRenderer>();
  auto* animator = o->AddComponent<SpriteAnimator>();
  AnimationInfo a;
  a.name = "Blink";
  animator->animations.push_back(a);
  int started = 0;
  animator->AnimationChanged = [&started] { ++started; };
  auto* timeout = o->AddComponent<AnimationTimeOut>();
  // Equal limits take the chance out of the drawn interval.
  timeout->minTime = 3;
  timeout->maxTime = 3;
  world.Step();
  // Counted from here because the start may already have played the animation. Replays then fall
  // at 3 s and 6 s, and the checks at 2.9, 3.1 and 6.1 s.
  int before = started;
  world.StepSeconds(2.9);
  EXPECT_EQ(started, before);
  world.StepSeconds(0.2);
  EXPECT_EQ(started, before + 1);
  world.StepSeconds(3);
  EXPECT_EQ(started, before + 2);
}

TEST_F(BehavioursTest, IndicatorShowsItsFullSpriteAndFadesRunTheirCourse) {
  engine::SceneObject* o = world.Create("indicator");
  auto* full = world.Create("Full", &o->transform())->AddComponent<engine::SpriteRenderer>();
  auto* indicator = o->AddComponent<Indicator>();
  world.Step();
  EXPECT_FALSE(full->enabled());
  indicator->SetIsFull(true);
  EXPECT_TRUE(full->enabled());

  engine::SceneObject* flash = world.Create("flash");
  auto* sprite = flash->AddComponent<engine::SpriteRenderer>();
  flash->AddComponent<FadeOut>()->fadeTime = 0.5f;
  engine::Ref<engine::SceneObject> alive(flash);
  world.Step(2);
  // The fade starts at an alpha of 0.8, and 1/32 of its 0.5 s is 1/64 s, giving 0.775.
  EXPECT_NEAR(sprite->color.a, 0.8f * (1 - 1.0f / 32), 0.01f);
  world.StepSeconds(0.6);
  EXPECT_FALSE(alive);

  auto* strip = world.CreateWith<SpriteStripRenderer>("character");
  auto* pg = strip->sceneObject().AddComponent<FadePg>();
  world.Step();
  pg->FadeOut();
  world.StepSeconds(1.1);
  // Unlike the flash above, the faded character is kept and stays at zero alpha.
  EXPECT_EQ(strip->tint.a, 0.0f);
}

TEST_F(BehavioursTest, RecordingFilesStayInTheDataFolder) {
  std::string base = engine::Paths::PersistentDataPath();
  struct Case {
    // A missing extension is added, while an existing one is kept whatever its case. Names that
    // would lead out of the folder or into a subfolder yield no path.
    const char* name;
    const char* file;  // null: refused
  } cases[] = {{"Audio_Ep_Scene5", "Audio_Ep_Scene5.wav"},
               {"take.WAV", "take.WAV"},
               {"../escape", nullptr},
               {"a/b", nullptr}};
  for (const Case& c : cases) {
    auto path = SavWav::GetFileFullPath(c.name);
    if (!c.file) {
      EXPECT_FALSE(path) << c.name;
      continue;
    }
    ASSERT_TRUE(path) << c.name;
    // Comparing paths instead of strings ignores differences in how the separators are written.
    EXPECT_EQ(std::filesystem::path(*path), std::filesystem::path(base) / c.file);
  }
  EXPECT_FALSE(VoiceRecorder::IsRecording());
}

}  // namespace
