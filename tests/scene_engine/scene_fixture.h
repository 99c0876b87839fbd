// A headless world with a 2D camera whose world units are screen pixels (the screen's
// centre at the origin), a selected kid profile, and a scene manager whose actions a test
// writes in a lambda.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "frame/audio/audio_manager.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/support/world_frames.h"

namespace scene_test {

// Lets a test supply a scene's behaviour as lambdas and read the counters and scores that the base
// class keeps protected. The using lines only widen access; the logic stays in the base.
class LambdaScene : public SceneManagerBase {
 public:
  // Has to be set before the scene's first step, when the base asks for the actions. Both hooks
  // may stay empty: the overrides test them first, as calling an empty std::function throws.
  std::function<void(LambdaScene&)> registerActions;
  std::function<void(ChildPerformanceSettings&)> configure;
  std::string sceneId = "TestScene";

  std::string GetSceneId() override { return sceneId; }
  using SceneManagerBase::childPerformanceSettings;
  using SceneManagerBase::ClearActions;
  using SceneManagerBase::GetActionByName;
  using SceneManagerBase::goodTapsCount;
  using SceneManagerBase::mainTapCount;
  using SceneManagerBase::missedTapsCount;
  using SceneManagerBase::RegisterAction;
  using SceneManagerBase::startTime;
  float Interactivity() { return CalculateInteractivity(); }
  float Recognition() { return CalculateRecognition(); }
  float Coordination() { return CalculateCoordination(); }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override {
    if (configure) configure(settings);
  }
  void RegisterActions() override {
    if (registerActions) registerActions(*this);
  }
};

// 1/64 s frames keep game time exact.
constexpr double kFrame = 1.0 / 64.0;

// Profiles, audio flags and time scale are shared by the whole process, so the constructor and the
// destructor put them back around each test. The members exist before the constructor's body runs,
// so the world is ready for the camera.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() : world(test_support::FramesOf(kFrame)) {
    Singleton<ProfileManager>::ResetForTests();
    AudioManager::ResetFlagsForTests();
    engine::SceneObject* camera = world.Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(engine::Vector3(0, 0, -100));
    auto* c = camera->AddComponent<engine::Camera>();
    // Half the view height: 800 units on an 800-pixel-high screen make one unit one pixel, and
    // Screen() relies on that when it adds just the half sizes 640 and 400.
    c->orthographicSize = 400;
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[0].Age = 3;
    // Finished games are recorded on the selected profile, so one has to be chosen before any
    // scene ends; Records() dereferences it without a check.
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  }
  ~SceneFixture() override {
    AudioManager::ResetFlagsForTests();
    engine::Time::SetTimeScale(1);
  }

  // The lambda is stored after creation but before the step that starts the scene, so registration
  // finds it. Passing nullptr gives a scene without actions.
  LambdaScene* Scene(std::function<void(LambdaScene&)> actions) {
    auto* scene = world.CreateWith<LambdaScene>("Scene");
    scene->registerActions = std::move(actions);
    world.Step();
    return scene;
  }
  engine::SceneObject* Box(const std::string& name, engine::Vector3 at,
                           engine::Vector2 size = engine::Vector2(100, 100)) {
    engine::SceneObject* o = world.Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    return o;
  }
  // The screen point of a world point: the camera shows world units as pixels.
  static engine::Vector2 Screen(float x, float y) { return engine::Vector2(x + 640, y + 400); }
  void Tap(float x, float y) {
    engine::InputScript::Tap(Screen(x, y));
    world.Step(3);
  }
  // Holds first, since a move within the first 0.1 s would not yet count as a drag: 12 frames are
  // 0.1875 s. The finger then moves in equal parts, for example 5 units a frame over 100 units in
  // 20 frames, and ends exactly on the target. With frames at 0 it is released where it went down.
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 20) {
    engine::InputScript::TouchDown(0, Screen(from.x, from.y));
    world.Step(12);  // past the 0.1 s hold
    for (int i = 1; i <= frames; ++i) {
      engine::Vector2 at = from + (to - from) * (static_cast<float>(i) / frames);
      engine::InputScript::TouchMove(0, Screen(at.x, at.y));
      world.Step();
    }
    engine::InputScript::TouchUp(0);
    world.Step(2);
  }
  // Refers to the profile's live list, so a reference kept by a test also shows records added
  // later.
  const std::vector<PlayedGameInfo>& Records() {
    return ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  }

  // Declared before the world so that it outlives it and still captures messages from the world's
  // teardown.
  engine::LogCapture log;
  engine::testing::World world;
};

}  // namespace scene_test
