// The cable connector of episode 2's puzzle, built by hand from the package's sounds and LED
// animation: a cable drawn from either plug to the other one connects and the connector
// goes deaf; any other release blinks the LED off and pulls the cable end back over 0.4 s;
// a quick press never connects through a cable left where an earlier drag put it; a new
// drag that interrupts a return keeps its own joint and cable.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/time/time.h"
#include "episodes/episode02/cable_connect_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/widgets/stretch_to_positions.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// One connector: its input plug on the left, its output on the right, each joint 40 units
// inwards from its plug's centre.
struct Connector {
  SceneObject* in = nullptr;
  SceneObject* out = nullptr;
  SceneObject* inJoint = nullptr;
  SceneObject* outJoint = nullptr;
  SceneObject* led = nullptr;
  StretchToPositions* cable = nullptr;
  CableConnectManager* manager = nullptr;
  int good = 0, wrong = 0;
};

class CableConnectorTest : public ep02_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    bundle = engine::AssetBundle::LoadFromFile(served + "/InteractiveEpisode02Package.bundle");
    ASSERT_TRUE(bundle);
    MakeSounds();
  }
  // A fresh world with the three sound objects the connectors look up.
  void Fresh() {
    NewWorld();
    MakeSounds();
  }
  void MakeSounds() {
    sounds.clear();
    for (auto [name, clip] : {std::pair{"StartDragSound", "Ep02_Scene07_CableStart"},
                              std::pair{"WrongDragSound", "Ep02_Scene07_CableWrong"},
                              std::pair{"CorrectDragSound", "Ep02_Scene07_CableRight"}}) {
      auto* source = world->CreateWith<engine::AudioSource>(name);
      source->clip = bundle->LoadAsset<engine::AudioClip>(clip);
      sounds.push_back(source);
    }
  }

  Connector Make(float y, SceneObject* parent = nullptr) {
    Connector c;
    engine::Transform* root = parent ? &parent->transform() : nullptr;
    c.in = world->Create("in", root);
    c.in->transform().SetPosition(Vector3(-200, y, -2));
    c.in->AddComponent<engine::CircleCollider2D>()->radius = 45;
    c.out = world->Create("out", root);
    c.out->transform().SetPosition(Vector3(200, y, -2));
    c.out->AddComponent<engine::CircleCollider2D>()->radius = 45;
    c.inJoint = world->Create("inJoint", &c.in->transform());
    c.inJoint->transform().SetLocalPosition(Vector3(40, 0, -1));
    c.outJoint = world->Create("outJoint", &c.out->transform());
    c.outJoint->transform().SetLocalPosition(Vector3(-40, 0, -1));
    c.led = world->Create("led", root);
    c.led->AddComponent<engine::Animator>()->controller =
        bundle->LoadAsset<engine::AnimatorController>("Ep02_Scene07_LedBlink");
    c.cable = world->CreateWith<StretchToPositions>("cable", root);
    c.manager = c.in->AddComponent<CableConnectManager>();
    c.manager->input = c.in->GetComponent<engine::CircleCollider2D>();
    c.manager->output = c.out->GetComponent<engine::CircleCollider2D>();
    c.manager->cable = c.cable;
    c.manager->led = c.led;
    c.manager->inputJoint = c.inJoint;
    c.manager->outputJoint = c.outJoint;
    return c;
  }
  static void Count(Connector& c) {
    c.manager->SetGoodAssociation([&c] { ++c.good; });
    c.manager->SetWrongAssociation([&c] { ++c.wrong; });
  }

  // Down at `from`, held past the hold time, moved to `to` over a few frames, lifted there.
  void Drag(Vector2 from, Vector2 to) {
    InputScript::TouchDown(0, Screen(from.x, from.y));
    world->StepSeconds(0.15);
    for (int i = 1; i <= 5; ++i) {
      const Vector2 p = from + (to - from) * (i / 5.0f);
      InputScript::TouchMove(0, Screen(p.x, p.y));
      world->Step();
    }
    InputScript::TouchUp(0);
    world->Step();
  }
  // Down and up again before the hold time.
  void QuickTap(Vector2 at) {
    InputScript::TouchDown(0, Screen(at.x, at.y));
    world->Step(2);
    InputScript::TouchUp(0);
    world->Step();
  }
  static Vector2 At(SceneObject* o) {
    const Vector3 p = o->transform().position();
    return Vector2(p.x, p.y);
  }
  static bool Led(const Connector& c, const char* state) {
    return c.led->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  bool Playing(int sound) const { return sounds[sound]->isPlaying(); }
  void StopSounds() {
    for (auto* s : sounds) s->Stop();
  }

  std::vector<engine::AudioSource*> sounds;  // start, wrong, correct
};

TEST_F(CableConnectorTest, ACableFromEitherPlugToTheOtherConnectsAndTheConnectorGoesDeaf) {
  for (bool fromOutput : {false, true}) {
    SCOPED_TRACE(fromOutput ? "from the output" : "from the input");
    Fresh();
    Connector c = Make(0);
    Count(c);
    world->Step();
    EXPECT_FALSE(c.inJoint->activeSelf()) << "joints hidden at start";
    EXPECT_FALSE(c.outJoint->activeSelf());

    SceneObject* startPlug = fromOutput ? c.out : c.in;
    SceneObject* endPlug = fromOutput ? c.in : c.out;
    SceneObject* startJoint = fromOutput ? c.outJoint : c.inJoint;
    SceneObject* endJoint = fromOutput ? c.inJoint : c.outJoint;
    InputScript::TouchDown(0, Screen(At(startPlug).x + 10, At(startPlug).y));
    world->Step();
    EXPECT_TRUE(c.manager->dragging());
    EXPECT_TRUE(startJoint->activeSelf());
    EXPECT_FALSE(endJoint->activeSelf());
    EXPECT_TRUE(Playing(0)) << "start sound";
    world->StepSeconds(0.15);
    InputScript::TouchMove(0, Screen(0, 30));
    world->Step();
    // The cable runs from the start joint (at depth 0) to the finger's world point.
    EXPECT_EQ(c.cable->startPoint, Vector3(At(startJoint).x, At(startJoint).y, 0));
    EXPECT_NEAR(c.cable->endPoint.x, 0, 0.01f);
    EXPECT_NEAR(c.cable->endPoint.y, 30, 0.01f);
    // Dropped on the far edge of the other plug, away from its joint.
    InputScript::TouchMove(0, Screen(At(endPlug).x + (fromOutput ? -40 : 40), At(endPlug).y));
    world->Step();
    InputScript::TouchUp(0);
    world->Step();

    EXPECT_TRUE(c.manager->IsConnected());
    EXPECT_FALSE(c.manager->listening()) << "the recognizer is detached";
    EXPECT_EQ(c.good, 1);
    EXPECT_EQ(c.wrong, 0);
    EXPECT_TRUE(endJoint->activeSelf());
    EXPECT_TRUE(startJoint->activeSelf());
    EXPECT_EQ(c.cable->endPoint, endJoint->transform().position()) << "snapped onto the joint";
    EXPECT_TRUE(Playing(2)) << "success sound";
    EXPECT_FALSE(Playing(1));
    world->Step();
    EXPECT_TRUE(Led(c, "on_blink"));

    // Connected for good: later drags change nothing.
    const Vector3 start = c.cable->startPoint, end = c.cable->endPoint;
    StopSounds();
    Drag(At(c.in), Vector2(0, -200));
    Drag(At(c.out), Vector2(0, -200));
    world->StepSeconds(0.5);
    EXPECT_EQ(c.cable->startPoint, start);
    EXPECT_EQ(c.cable->endPoint, end);
    EXPECT_EQ(c.good, 1);
    EXPECT_EQ(c.wrong, 0);
    EXPECT_FALSE(Playing(0) || Playing(1) || Playing(2));
    EXPECT_TRUE(Led(c, "on_blink"));
  }
}

TEST_F(CableConnectorTest, AnyOtherDropBlinksOffAndPullsTheCableBackOverFourTenths) {
  struct Row {
    const char* what;
    Vector2 drop;
  } rows[] = {{"empty board", Vector2(0, -250)},
              {"another connector's output", Vector2(200, 200)},
              {"another connector's input", Vector2(-200, 200)},
              {"its own start plug", Vector2(-190, 0)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    Connector c = Make(0);
    Connector other = Make(200);
    Count(c);
    Count(other);
    world->Step();
    Drag(At(c.in), row.drop);
    EXPECT_FALSE(c.manager->IsConnected());
    EXPECT_EQ(c.wrong, 1);
    EXPECT_EQ(c.good, 0);
    EXPECT_EQ(other.wrong + other.good, 0) << "the other connector saw no drag of its own";
    EXPECT_TRUE(Playing(1)) << "error sound";
    EXPECT_FALSE(Playing(2));
    world->Step();
    EXPECT_TRUE(Led(c, "off_blink"));
    EXPECT_TRUE(c.manager->listening());

    // About half way back at 0.2 s, at the start joint by 0.4 s, joints hidden at the end.
    const Vector3 from = c.cable->endPoint, to = c.cable->startPoint;
    world->StepSeconds(0.2);
    const float left = (c.cable->endPoint - to).magnitude() / (from - to).magnitude();
    EXPECT_GT(left, 0.3f);
    EXPECT_LT(left, 0.7f);
    EXPECT_TRUE(c.inJoint->activeSelf()) << "shown during the return";
    world->StepSeconds(0.25);
    EXPECT_EQ(c.cable->endPoint, to);
    EXPECT_FALSE(c.inJoint->activeSelf());
    EXPECT_FALSE(c.outJoint->activeSelf());
    world->StepSeconds(1.5);
    EXPECT_TRUE(Led(c, "idle")) << "the off blink ends";

    // It can be drawn again.
    Drag(At(c.in), At(c.out));
    EXPECT_TRUE(c.manager->IsConnected());
    EXPECT_EQ(c.good, 1);
  }
}

TEST_F(CableConnectorTest, AQuickPressIsJudgedFromTheStartJointNeverFromAnOldCable) {
  Connector c = Make(0);
  Count(c);
  world->Step();
  // A drag begun on the output and dropped elsewhere returns to the output's joint, which
  // lies on the output plug.
  Drag(At(c.out), Vector2(0, -250));
  world->StepSeconds(0.6);
  ASSERT_TRUE(c.manager->output->OverlapPoint(Vector2(c.cable->endPoint.x, c.cable->endPoint.y)));
  QuickTap(At(c.in));
  EXPECT_FALSE(c.manager->IsConnected()) << "a tap draws no cable";
  EXPECT_EQ(c.good, 0);
  EXPECT_EQ(c.wrong, 2);
  world->Step();
  EXPECT_TRUE(Led(c, "off_blink"));
  EXPECT_EQ(c.cable->endPoint, c.cable->startPoint);
  EXPECT_EQ(c.cable->startPoint.x, At(c.inJoint).x);
}

TEST_F(CableConnectorTest, ANewDragInterruptingAReturnKeepsItsJointAndCable) {
  Connector c = Make(0);
  Count(c);
  world->Step();
  Drag(At(c.in), Vector2(0, -250));
  world->StepSeconds(0.1);
  // Mid-return the child presses the output plug and holds still.
  InputScript::TouchDown(0, Screen(At(c.out).x, At(c.out).y));
  world->StepSeconds(0.6);
  EXPECT_TRUE(c.outJoint->activeSelf()) << "the new drag's start joint stays shown";
  EXPECT_EQ(c.cable->startPoint.x, At(c.outJoint).x);
  EXPECT_NEAR(c.cable->endPoint.x, At(c.out).x, 0.01f) << "at the finger, not the old start";
  InputScript::TouchMove(0, Screen(At(c.in).x, At(c.in).y));
  world->Step();
  InputScript::TouchUp(0);
  world->Step();
  EXPECT_TRUE(c.manager->IsConnected());
  EXPECT_TRUE(c.inJoint->activeSelf());
  EXPECT_TRUE(c.outJoint->activeSelf());
  EXPECT_EQ(c.good, 1);
  EXPECT_EQ(c.wrong, 1);
}

TEST_F(CableConnectorTest, PressesOffItsPlugsOrWhileHiddenStartNothing) {
  SceneObject* overlay = world->Create("overlay");
  Connector hidden = Make(200, overlay);
  Connector c = Make(0);
  Count(c);
  Count(hidden);
  overlay->SetActive(false);
  world->Step();
  QuickTap(Vector2(0, 0));
  Drag(Vector2(0, -250), At(c.out));
  EXPECT_FALSE(c.manager->dragging());
  EXPECT_FALSE(c.manager->IsConnected());
  EXPECT_EQ(c.wrong + c.good, 0);
  EXPECT_FALSE(c.inJoint->activeSelf());
  EXPECT_FALSE(Playing(0) || Playing(1));

  // The hidden connector: its drag from plug to plug does nothing until it is shown, and
  // then it works (it starts when first shown).
  Drag(At(hidden.in), At(hidden.out));
  EXPECT_EQ(hidden.wrong + hidden.good, 0);
  EXPECT_FALSE(hidden.manager->IsConnected());
  overlay->SetActive(true);
  world->Step();
  EXPECT_FALSE(hidden.inJoint->activeSelf());
  Drag(At(hidden.in), At(hidden.out));
  EXPECT_TRUE(hidden.manager->IsConnected());
}

}  // namespace
