// Media, cinema-band and drag reactions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "tests/support/world_frames.h"
#include "toolkit/masks/writable_mask_renderer2.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/coroutine_proxy.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A power of two, so sums of frames are exact in binary and delays such as 0.25 s fall on whole
// frames, here 16.
constexpr double kFrame = 1.0 / 64.0;

class ReactionsTest : public ::testing::Test {
 protected:
  ReactionsTest() : world(test_support::FramesOf(kFrame)) {}

  // Declared before the world, so it is built first and destroyed last and can still capture what
  // the world logs while it is torn down.
  engine::LogCapture log;
  engine::testing::World world;
};

TEST_F(ReactionsTest, FadesStartFromTheirEndsAndStopExactly) {
  auto* strip = world.CreateWith<SpriteStripRenderer>("s");
  auto in = std::make_shared<FadeSpriteStripRenderer>(&strip->sceneObject(), FadeMode::In, 0.5f);
  in->Execute(nullptr);
  EXPECT_EQ(strip->tint.a, 0.0f);  // a visible target first drops to 0
  // 8 frames are 0.125 s, a quarter of the 0.5 s fade, hence an alpha near 0.25. The tolerance
  // leaves room for about one frame, which is worth 0.03.
  world.Step(8);
  EXPECT_NEAR(strip->tint.a, 0.25f, 0.02f);
  world.StepSeconds(0.5);
  EXPECT_EQ(strip->tint.a, 1.0f);

  // Fading out a target that is already almost invisible ends at exactly 0 inside Execute; no
  // frame is stepped before the check.
  strip->tint.a = 0.04f;
  std::make_shared<FadeSpriteStripRenderer>(&strip->sceneObject(), FadeMode::Out)->Execute(nullptr);
  EXPECT_EQ(strip->tint.a, 0.0f);

  // No host component: one log line, nothing else.
  engine::SceneObject* bare = world.Create("bare");
  std::make_shared<FadeSpriteRenderer>(bare, FadeMode::In)->Execute(nullptr);
  EXPECT_TRUE(log.Contains("FadeSpriteRenderer: its target \"bare\" has no CoroutineProxy"));
}

TEST_F(ReactionsTest, EachDelayedExecutionActsOnceAndANegativeDelayActsAtOnce) {
  auto* strip = world.CreateWith<SpriteStripRenderer>("s");
  // The clip state does not exist, so each time the reaction really acts it logs one line.
  // Counting those lines counts the executions.
  auto count = [&] {
    int n = 0;
    for (const auto& l : log.Lines())
      n += l.message.find("no clip state \"Intro\"") != std::string::npos;
    return n;
  };
  // The clip state machine hosts the delay; an unknown state is a skipped reaction.
  strip->sceneObject().AddComponent<VideoClipStateMachine>();
  auto play = std::make_shared<PlayVideoClipState>(&strip->sceneObject(), "Intro", 0.25f);
  play->Execute(nullptr);
  // The second run starts 4 frames, or 0.0625 s, after the first. They are due at 0.25 s and
  // 0.3125 s, so the two checks below fall between them and after both. A shared timer would lose
  // or postpone one of them.
  world.Step(4);
  play->Execute(nullptr);
  EXPECT_EQ(count(), 0);
  world.StepSeconds(0.2);
  EXPECT_EQ(count(), 1);
  world.StepSeconds(0.1);
  EXPECT_EQ(count(), 2);
  // No step follows before the count, so a negative delay must act within Execute itself.
  std::make_shared<PlayVideoClipState>(&strip->sceneObject(), "Intro", -1.0f)->Execute(nullptr);
  EXPECT_EQ(count(), 3);
}

// Each state is reached from any other by the trigger of the same name, so the state the animator
// ends in shows which trigger was sent. The default state has no clip and stands for the bands at
// rest.
const char* kBands = R"({
  "parameters": [{"name": "Enter", "type": "Trigger"}, {"name": "Exit", "type": "Trigger"},
                 {"name": "EnterIphone", "type": "Trigger"}, {"name": "ExitIphone", "type": "Trigger"}],
  "clips": [{"name": "Still", "length": 1}],
  "states": [{"name": "CinemaBands"}, {"name": "Enter", "clip": "Still"},
             {"name": "Exit", "clip": "Still"}, {"name": "EnterIphone", "clip": "Still"},
             {"name": "ExitIphone", "clip": "Still"}],
  "defaultState": "CinemaBands",
  "transitions": [{"from": "Any", "to": "Enter", "conditions": [{"parameter": "Enter", "mode": "If"}]},
                  {"from": "Any", "to": "Exit", "conditions": [{"parameter": "Exit", "mode": "If"}]},
                  {"from": "Any", "to": "EnterIphone", "conditions": [{"parameter": "EnterIphone", "mode": "If"}]},
                  {"from": "Any", "to": "ExitIphone", "conditions": [{"parameter": "ExitIphone", "mode": "If"}]}]
})";

TEST_F(ReactionsTest, CinemaBandsFollowTheScreenClassAndTheirState) {
  engine::SceneObject* camera = world.Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  engine::SceneObject* bands = world.Create("CinemaBands");
  auto* animator = bands->AddComponent<engine::Animator>();
  animator->controller =
      engine::AnimatorController::FromJson(nlohmann::json::parse(kBands), "bands", "bands.json");
  world.Step();

  // 1280x800 is the 16:9 class (aspect 1.6): Exit becomes ExitIphone, and at rest an exit
  // sends nothing.
  ManageCinemaBands exit(CinemaBandsAnimation::Exit);
  EXPECT_EQ(exit.Animation(), CinemaBandsAnimation::ExitIphone);
  // The animator is still in its default state, so the exit must send no trigger. Sending one
  // would move it to ExitIphone, as the same object does further down once the bands have entered.
  exit.Execute(nullptr);
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("CinemaBands"));
  ManageCinemaBands enter(CinemaBandsAnimation::Enter);
  enter.Execute(nullptr);
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("EnterIphone"));
  exit.Execute(nullptr);
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("ExitIphone"));

  // Immediate destruction removes the object before the next line, so the lookup finds nothing and
  // the reaction has to warn instead of using a missing animator.
  engine::DestroyImmediate(bands);
  ManageCinemaBands none(CinemaBandsAnimation::Enter);
  none.Execute(nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "CinemaBands object not found"));
}

TEST_F(ReactionsTest, BandsScriptShowsThePairForItsMode) {
  auto* script = world.CreateWith<CinemaBandsScript>("CinemaBands");
  script->startWithEnter = false;
  engine::SceneObject* parts[4];
  const char* names[] = {"top", "bottom", "left", "right"};
  for (int i = 0; i < 4; ++i) parts[i] = world.Create(names[i], &script->transform());
  script->top = parts[0];
  script->bottom = parts[1];
  script->left = parts[2];
  script->right = parts[3];
  // The mode names the direction in which the bands lie or stand: Horizontal shows top and bottom,
  // Vertical shows left and right.
  struct Case {
    CinemaBandsScript::Mode mode;
    bool topBottom, sides;
  } cases[] = {{CinemaBandsScript::Mode::Both, true, true},
               {CinemaBandsScript::Mode::Vertical, false, true},
               {CinemaBandsScript::Mode::Horizontal, true, false}};
  for (const Case& c : cases) {
    // The mode changes while the script is running, so it has to be applied again in the step that
    // follows, not just at the start.
    script->mode = c.mode;
    world.Step();
    EXPECT_EQ(parts[0]->activeSelf(), c.topBottom);
    EXPECT_EQ(parts[1]->activeSelf(), c.topBottom);
    EXPECT_EQ(parts[2]->activeSelf(), c.sides);
    EXPECT_EQ(parts[3]->activeSelf(), c.sides);
  }
}

class DragTest : public ReactionsTest {
 protected:
  // The collider reaches 50 units to each side of the position, so a drag has to start within that
  // range to grab the box.
  engine::SceneObject* Box(const std::string& name, Vector3 at) {
    engine::SceneObject* o = world.Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>()->size = Vector2(100, 100);
    return o;
  }
};

TEST_F(DragTest, FollowDragKeepsTheGrabTiltsAndClamps) {
  engine::SceneObject* block = Box("block", Vector3(100, 0, 5));
  auto start = std::make_shared<DragStartAction>(block);
  auto move = std::make_shared<DragMoveAction>();
  // A one-time action would stop after its first move; these drags send several through the same
  // action.
  move->SetIsOneTime(false);
  // The follow reaction reads the grab point from the start action, so that action must have
  // accepted a touch before the first move.
  auto follow = std::make_shared<FollowDrag>(block, start, 90.0f);
  move->AddReaction(follow);
  ASSERT_TRUE(start->CheckAction(Vector2(90, 10)));  // grab offset (10, -10)

  // The offset turns with the block. The tilt is measured from x = 100 + 10 = 110, so a finger at
  // 110 gives none and the block sits at (110 + 10, 40 - 10). At 210 the tilt is 90 degrees, the
  // offset (10, -10) becomes (10, 10) and the block sits at (220, 50). The depth of 5 is left
  // alone.
  struct Case {
    Vector2 finger;
    float rotation;
    Vector3 position;
  } cases[] = {
      {{110, 40}, 0, {120, 30, 5}},   // right above grab x + initial x: no tilt
      {{210, 40}, 90, {220, 50, 5}},  // 100 units aside: the final angle, offset turned
  };
  for (const Case& c : cases) {
    move->CheckAction(Vector2(), c.finger);
    EXPECT_NEAR(block->transform().eulerAngles().z, c.rotation, 0.01f);
    Vector3 p = block->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 0.01f);
    EXPECT_NEAR(p.y, c.position.y, 0.01f);
    EXPECT_EQ(p.z, 5);
  }

  // With the limits crossed, the order of clamping shows: the position near 100 is first raised to
  // 500 and then lowered to 300. The other order would end at 500.
  follow->MinX = 500;
  follow->MaxX = 300;  // the maximum is applied last
  move->CheckAction(Vector2(), Vector2(100, 40));
  EXPECT_NEAR(block->transform().position().x, 300, 0.01f);

  // Any other source changes nothing.
  follow->Execute(start.get());
  EXPECT_NEAR(block->transform().position().x, 300, 0.01f);
}

TEST_F(DragTest, SnapCountsDepthAndKeepsTheSourceDepth) {
  // The limit is inclusive and measured in three dimensions. (36, 48, 0) is exactly 60 away and
  // snaps, as does (60, 0, 0); 61 units do not, even when they lie purely in depth.
  struct Case {
    Vector3 destination;
    bool snaps;
  } cases[] = {{{60, 0, 0}, true}, {{0, 0, 61}, false}, {{36, 48, 0}, true}, {{61, 0, 0}, false}};
  for (const Case& c : cases) {
    engine::SceneObject* source = Box("src", Vector3(0, 0, 0));
    engine::SceneObject* destination = Box("dst", c.destination);
    int called = 0;
    // The callback belongs to a successful snap, so it runs once or not at all, together with the
    // move.
    SnapOnDragEnd snap(source, destination, 60, [&called] { ++called; });
    snap.Execute(nullptr);
    EXPECT_EQ(called, c.snaps ? 1 : 0) << c.destination.x;
    Vector3 expected = c.snaps ? Vector3(c.destination.x, c.destination.y, 0) : Vector3();
    EXPECT_EQ(source->transform().position(), expected);
    engine::DestroyImmediate(source);
    engine::DestroyImmediate(destination);
  }
}

TEST_F(DragTest, RestoreEndsExactlyOnTheBuiltPose) {
  engine::SceneObject* block = Box("block", Vector3(10, 20, 3));
  auto* host = block->AddComponent<CoroutineProxy>();
  // The pose to return to is taken when the reaction is built, so it has to be created before the
  // block is moved. The proxy on the block runs the timed return.
  auto restore = std::make_shared<RestoreOriginalTransform>(block, 0.5f, host);
  block->transform().SetPosition(Vector3(110, 20, 3));
  block->transform().SetEulerAngles(Vector3(0, 0, 40));
  restore->Execute(nullptr);
  // Half of the 0.5 s has passed, so x is half way from 110 back to 10, which is 60.
  world.Step(16);  // 0.25 s: half way
  EXPECT_NEAR(block->transform().position().x, 60, 0.01f);
  // 33 frames in total are just over 0.5 s. The position is then compared exactly, so the last
  // step must set the stored pose and not stop at an interpolated value close to it.
  world.Step(17);  // past 0.5 s
  EXPECT_EQ(block->transform().position(), Vector3(10, 20, 3));
  EXPECT_NEAR(block->transform().eulerAngles().z, 0, 1e-3f);

  // No duration: back at once.
  block->transform().SetPosition(Vector3(0, 0, 0));
  // This reaction is built after the block was moved, so the pose it restores is the origin.
  // Without a duration no coroutine is needed, which is why the host may be null.
  RestoreOriginalTransform(block, 0, nullptr).Execute(nullptr);
  EXPECT_EQ(block->transform().position(), Vector3(0, 0, 0));
}

TEST_F(DragTest, WriteMaskStepsTenUnitsFromTheLastPoint) {
  engine::SceneObject* panel = Box("panel", Vector3(0, 0, 0));
  auto* mask = panel->AddComponent<WritableMaskRenderer2>();
  // One texture pixel per world unit on the 100 x 100 box. The texture's origin is the top-left
  // corner, so the world point (-50, 50) maps to (0, 0) and (-25, 50) to (25, 0).
  mask->textureSize = Vector2(100, 100);
  world.Step();
  auto move = std::make_shared<DragMoveAction>();
  move->SetIsOneTime(false);
  move->AddReaction(std::make_shared<WriteMask>(panel, 5, false));
  std::vector<Vector2> centers;
  // Copies the centres of the queued stamps and empties the queue, so each check sees just the
  // stamps of the latest move.
  auto drain = [&] {
    std::vector<Vector2> out;
    for (int i = 0; i < mask->pendingOperations.size; ++i)
      out.push_back(mask->pendingOperations[i].Center);
    mask->pendingOperations.Clear();
    return out;
  };
  move->CheckAction(Vector2(), Vector2(-50, 50));  // the top-left corner
  EXPECT_EQ(drain(), (std::vector<Vector2>{Vector2(0, 0)}));
  move->CheckAction(Vector2(), Vector2(-25, 50));
  // The stroke runs from 0 to 25 and stamps at 0, 10 and 20. The last 5 units are too short for
  // another stamp, so 20 stays the last point, and repeating the same finger position adds
  // nothing.
  EXPECT_EQ(drain(), (std::vector<Vector2>{Vector2(0, 0), Vector2(10, 0), Vector2(20, 0)}));
  move->CheckAction(Vector2(), Vector2(-25, 50));
  EXPECT_TRUE(drain().empty());
}

}  // namespace

namespace {

// The camera pan of a drag: the view moves against the finger from where it stood when the
// drag began, along the chosen axes, and is held inside its bounds (a 2000 x 1200 world seen
// 1280 x 800 units at a time).
TEST_F(DragTest, CameraFollowDragPansAgainstTheFingerFromTheStartAndStaysInItsBounds) {
  engine::SceneObject* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Half the view height. At 1280 x 800 the view reaches 640 units sideways and 400 up and down,
  // so inside the bounds the camera's centre can go to 1000 - 640 = 360 in x and 600 - 400 = 200
  // in y.
  camera->orthographicSize = 400;
  engine::SceneObject* grip = Box("grip", Vector3(0, 0, 0));
  auto start = std::make_shared<DragStartAction>(grip);
  // Notes the camera's position when the drag begins; the pan is computed from that position, not
  // from where the camera is at each move.
  start->AddReaction(std::make_shared<CameraStartDrag>(cameraObject));
  const engine::Bounds bounds(Vector3(0, 0, 0), Vector3(2000, 1200, 0));
  using Direction = CameraFollowDrag::Direction;
  // Without a limit the camera ends at its start minus the finger's travel: from (200, 100) with
  // the finger at (-100, 50) it goes to (300, 50). A finger at (-600, 0) would give 600, which is
  // held at 360.
  struct Case {
    Direction direction;
    Vector3 cameraAtStart;
    Vector2 finger;  // the drag's position; it starts at the origin
    Vector2 camera;
  } cases[] = {
      {Direction::Horizontal, {0, 0, -10}, {-100, 50}, {100, 0}},
      {Direction::Vertical, {0, 0, -10}, {-100, 50}, {0, -50}},
      {Direction::Both, {0, 0, -10}, {-100, 50}, {100, -50}},
      {Direction::Both, {200, 100, -10}, {-100, 50}, {300, 50}},   // from where it stood
      {Direction::Horizontal, {0, 0, -10}, {-600, 0}, {360, 0}},   // right edge at 1000
      {Direction::Horizontal, {0, 0, -10}, {600, 0}, {-360, 0}},   // left edge at -1000
      {Direction::Vertical, {0, 0, -10}, {0, 500}, {0, -200}},     // bottom edge at -600
  };
  for (const Case& c : cases) {
    // The camera is placed before the drag starts, because the start is what records its position.
    cameraObject->transform().SetPosition(c.cameraAtStart);
    ASSERT_TRUE(start->CheckAction(Vector2(0, 0)));
    auto move = std::make_shared<DragMoveAction>();
    auto follow = std::make_shared<CameraFollowDrag>(cameraObject, c.direction, bounds);
    move->AddReaction(follow);
    move->CheckAction(Vector2(0, 0), c.finger);
    const Vector3 p = cameraObject->transform().position();
    EXPECT_NEAR(p.x, c.camera.x, 0.01f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(p.y, c.camera.y, 0.01f) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(p.z, -10);
    // Only a drag move moves it; only a drag start notes where it stands.
    follow->Execute(start.get());
    EXPECT_EQ(cameraObject->transform().position(), p);
    // Had this call noted the current position, the next follow would pan again from there: in the
    // first case x would go from 100 to 200.
    CameraStartDrag(cameraObject).Execute(move.get());
    follow->Execute(move.get());
    EXPECT_EQ(cameraObject->transform().position(), p);
  }

  // A camera that is gone: one line naming the reaction and its action, the pan skipped.
  auto named = std::make_shared<DragMoveAction>();
  named->SetName("PanMove");
  named->AddReaction(std::make_shared<CameraFollowDrag>(nullptr, Direction::Both, bounds));
  // The missing camera must be handled inside the reaction: the action still runs and one error
  // names both, which lets a maintainer find the scene setup at fault.
  named->CheckAction(Vector2(0, 0), Vector2(10, 10));
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "CameraFollowDrag of action \"PanMove\": its camera is missing; the "
                           "reaction is skipped."));
}

}  // namespace
