// The episode-1 scenes built around a paintable mask and timed parts: the fogged window
// (wiped clear) and the prism scene (its picture dragged down, a white flash, then a
// hidden picture painted into view).
#include "engine/anim/animator.h"
#include "episodes/episode01/scene08_manager.h"
#include "episodes/episode01/scene13_fade_alpha.h"
#include "episodes/episode01/scene13_manager.h"
#include "tests/episodes/late_scenes_fixture.h"
#include "toolkit/masks/writable_mask_renderer2.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Holds a four-part Scene08 world, built by hand. Glass and frame hang under p1, so a test must
// not touch those raw pointers once p1 is gone.
class FoggedWindowTest : public episode01_test::LateScenesFixture {
 protected:
  // Call this once at the start of a test: it creates the props, hands the four groups to the
  // manager before its first frame, and steps the world once. createEmpty chooses whether the
  // glass starts clear (true) or fully fogged (false).
  Scene08_Manager* Build(bool createEmpty) {
    p1 = Group("p1", true);
    Prop("scene08_p1propsbg", Vector3(0, 0, 50), {}, Vector2(0, 0), p1);
    Prop("scene08_p1propszibbo", Vector3(-200, -60, 10), {}, Vector2(200, 250), p1);
    Prop("scene08_p1propskelowisp", Vector3(200, -60, 10), {}, Vector2(200, 250), p1);
    frame = Prop("scene08_p1propswindowframe", Vector3(0, 0, -3), {}, Vector2(0, 0), p1);
    glass = world.Create("scene08_p1glassmask", &p1->transform());
    glass->transform().SetPosition(Vector3(0, 0, -2));
    // The box spans x from -420 to 420 around the origin, and the wipe in the test below runs
    // between exactly these edges.
    glass->AddComponent<engine::BoxCollider2D>()->size = Vector2(840, 500);
    auto* mask = glass->AddComponent<WritableMaskRenderer2>();
    mask->createEmpty = createEmpty;
    p2 = Group("p2", true);
    // The heads start with play off, so finding it on later shows that the scene itself started
    // the talking.
    for (const char* n : {"scene08_p2zibbohead", "scene08_p2kelowisphead"})
      Prop(n, Vector3(0, 100, 0), {"talk"}, Vector2(0, 0), p2)->GetComponent<SpriteAnimator>()->play =
          false;
    for (const char* n : {"scene08_p2zibbobody", "scene08_p2kelowispbody"})
      Prop(n, Vector3(0, -100, 0), {}, Vector2(0, 0), p2);
    Prop("scene08_p2zibbohead_tapzone", Vector3(-200, -60, 0), {}, Vector2(200, 250), p2);
    p2->SetActive(false);
    p3 = Group("p3", false);
    p4 = Group("p4", true);
    for (const char* n : {"scene08_p4tamselarm", "scene08_p4tamselarmback", "scene08_p4tamselhand"})
      Prop(n, Vector3(0, 0, 0), {}, Vector2(0, 0), p4);
    p4->SetActive(false);
    return Start<Scene08_Manager>([this](Scene08_Manager& m) {
      m.p1 = p1;
      m.p2 = p2;
      m.p3 = p3;
      m.p4 = p4;
    });
  }
  // Plain pointers, set by Build and unaware of destruction; the test watches p1 through an
  // engine::Ref for that reason.
  SceneObject *p1, *p2, *p3, *p4, *frame, *glass;
};

TEST_F(FoggedWindowTest, OneWipeClearsAFifthThenTheThreeTimedPartsPlayAndTheSceneEnds) {
  engine::Ref<SceneObject> p1Ref;
  auto* scene = Build(false);
  p1Ref = p1;
  auto* mask = glass->GetComponent<WritableMaskRenderer2>();
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 1);
  // One horizontal wipe across the glass; the rubbing plays while the finger moves.
  engine::InputScript::TouchDown(0, Screen(-420, 0));
  world.Step(12);
  // Forty moves of 21 units cover the glass's 840, from -420 to 420; move 20 is at x = 0, with the
  // finger still rubbing.
  for (int i = 1; i <= 40; ++i) {
    engine::InputScript::TouchMove(0, Screen(-420 + 21 * i, 0));
    world.Step();
    if (i == 20) EXPECT_TRUE(Playing(frame));
  }
  engine::InputScript::TouchUp(0);
  world.Step(2);
  EXPECT_FALSE(Playing(frame));
  world.StepSeconds(0.6);
  // A single pass takes away between 20 and 30 percent of the fog, and that is enough for the
  // scene to go on with no further touch.
  EXPECT_LT(mask->GetFillingRate(), 0.8f);
  EXPECT_GT(mask->GetFillingRate(), 0.7f);
  world.StepSeconds(1.6);  // the fade-out has begun
  EXPECT_LT(mask->tint.a, 1);
  world.StepSeconds(2.1);
  EXPECT_FALSE(p1Ref);
  EXPECT_TRUE(p2->activeSelf());
  SceneObject* head = engine::SceneObject::Find("scene08_p2zibbohead");
  EXPECT_LT(head->GetComponent<SpriteStripRenderer>()->tint.a, 0.5f);
  int missed = scene->missedTaps();
  Tap(-200, -60);  // the registry was emptied: nothing takes a tap now
  // One tap can miss twice, once for the touch-down and once for the tap itself; here neither
  // finds a taker, although the tap zone lies at this very point.
  EXPECT_EQ(scene->missedTaps(), missed + 2);
  world.StepSeconds(1.6);
  EXPECT_TRUE(head->GetComponent<SpriteAnimator>()->play);
  world.StepSeconds(3.5);
  EXPECT_TRUE(p3->activeSelf());
  world.StepSeconds(3.1);
  EXPECT_TRUE(p4->activeSelf());
  EXPECT_TRUE(Records().empty());
  world.StepSeconds(5.2);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene08");
  EXPECT_EQ(host->asked, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FoggedWindowTest, AGlassThatStartsClearEndsThePartWithoutWiping) {
  Build(true);
  world.StepSeconds(1.6);
  EXPECT_LT(glass->GetComponent<WritableMaskRenderer2>()->tint.a, 1);
  world.StepSeconds(2.1);
  EXPECT_TRUE(p2->activeSelf());
}

class PrismSceneTest : public episode01_test::LateScenesFixture {
 protected:
  void SetUp() override {
    p1 = Group("p1", true);
    // The box reaches 1075 up and down from the picture's centre. Pulled to y = -650 its top edge
    // is still at 425, so a drag starting at y = 300 keeps hitting it.
    picture = Prop("P1", Vector3(0, 0, 0), {}, Vector2(1444, 2150), p1);
    prism = Prop("prism", Vector3(300, 900, 0), {"idle", "default"}, Vector2(0, 0), picture);
    // The prism has no box of its own; this separate object, at the same x and y, gives it a touch
    // area and moves along with the picture.
    Prop("prismCollider", Vector3(300, 900, -1), {}, Vector2(160, 200), picture);
    balls = Prop("Balls", Vector3(-300, 700, 0), {}, Vector2(0, 0), picture);
    balls->AddComponent<engine::Animator>();
    Prop("bgpart1_tower", Vector3(0, 300, 0), {}, Vector2(0, 0), picture);
    Prop("zibbo", Vector3(-350, 0, 0), {"idle", "default"}, Vector2(150, 200), picture);
    Prop("zibboballoon", Vector3(-200, 150, 0), {"hidden", "default"}, Vector2(0, 0), picture);
    // Given no parent, so that it does not depend on p1 or p2 while one replaces the other.
    flash = Prop("white_fade", Vector3(0, 0, -20), {}, Vector2(0, 0));
    flash->GetComponent<SpriteStripRenderer>()->tint.a = 0;
    flash->AddComponent<Scene13FadeAlpha>();
    p2 = Group("p2", true);
    tower = Prop("bgpart2_tower", Vector3(0, 0, 20), {}, Vector2(0, 0), p2);
    mask = world.Create("bgMask", &p2->transform());
    mask->transform().SetPosition(Vector3(0, 0, 5));
    mask->AddComponent<engine::BoxCollider2D>()->size = Vector2(1300, 720);
    mask->AddComponent<WritableMaskRenderer2>();
    Prop("rayP2", Vector3(400, 200, 3), {}, Vector2(0, 0), p2)->AddComponent<engine::Animator>();
    p2->SetActive(false);
    scene = Start<Scene13_Manager>([this](Scene13_Manager& m) {
      m.p1 = p1;
      m.p2 = p2;
    });
  }
  // Drags the picture down by `dy` from a point on it.
  void PullDown(float dy) { Drag(Vector2(0, 300), Vector2(0, 300 - dy)); }

  SceneObject *p1, *p2, *picture, *prism, *balls, *flash, *tower, *mask;
  Scene13_Manager* scene = nullptr;
};

TEST_F(PrismSceneTest, ThePrismArmsOnlyBelowMinus650ThenTheFlashAndThePaintingEndTheScene) {
  EXPECT_FLOAT_EQ(picture->transform().position().y, -20);
  // The picture goes from -20 to exactly -650, which is not yet below the limit, so the prism must
  // stay idle.
  PullDown(630);
  EXPECT_FLOAT_EQ(picture->transform().position().y, -650);
  Vector3 prismAt = prism->transform().position();
  int missed = scene->missedTaps();
  Tap(prismAt.x, prismAt.y);
  EXPECT_EQ(scene->missedTaps(), missed + 1);  // the touch-down still grabs the picture
  EXPECT_EQ(Anim(prism), "idle");
  // Armed by the drag end, the check now fires in the first frame the picture passes -650,
  // and switches the picture drag off for good.
  PullDown(1);
  const float y = picture->transform().position().y;
  EXPECT_LT(y, -650);
  EXPECT_GT(y, -651);
  PullDown(100);
  EXPECT_FLOAT_EQ(picture->transform().position().y, y);
  // Read again because the prism rides on the picture, which has moved since the last reading.
  prismAt = prism->transform().position();
  EXPECT_FALSE(balls->GetComponent<engine::Animator>()->enabled());
  Tap(prismAt.x, prismAt.y);
  EXPECT_EQ(Anim(prism), "default");
  EXPECT_TRUE(balls->GetComponent<engine::Animator>()->enabled());
  world.StepSeconds(4.5);
  float a = flash->GetComponent<SpriteStripRenderer>()->tint.a;
  EXPECT_GT(a, 0.3f);
  world.StepSeconds(0.6);
  EXPECT_TRUE(p2->activeSelf());
  // The flash outlives the first part: it holds and falls over the second.
  world.StepSeconds(0.6);
  EXPECT_GE(flash->GetComponent<SpriteStripRenderer>()->tint.a, 1);
  // Seven strokes at y = -189 to 189, 63 apart, each running from x = -640 to 640 and so staying
  // inside the 1300 x 720 mask.
  for (int row = -3; row <= 3; ++row) Drag(Vector2(-640, 63 * row), Vector2(640, 63 * row));
  world.StepSeconds(0.6);
  EXPECT_GT(mask->GetComponent<WritableMaskRenderer2>()->GetFillingRate(), 0.4f);
  EXPECT_TRUE(Records().empty());
  world.StepSeconds(5.7);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene13");
  EXPECT_FLOAT_EQ(flash->GetComponent<SpriteStripRenderer>()->tint.a, 0);
  EXPECT_EQ(Errors(), 0);
}

// Has no scene manager, so the fade runs only when the test triggers it.
class FlashTest : public episode01_test::LateScenesFixture {};

TEST_F(FlashTest, ASecondTriggerIsIgnoredAndTheFallEndsExactlyAtTheStartAlpha) {
  SceneObject* o = Prop("flash", Vector3(0, 0, 0));
  auto* strip = o->GetComponent<SpriteStripRenderer>();
  strip->tint.a = 0.5f;
  auto* flash = o->AddComponent<Scene13FadeAlpha>();
  flash->startAlpha = 0.5f;
  world.Step();
  flash->TriggerAlphaAnimation();
  world.StepSeconds(0.25);
  float rising = strip->tint.a;
  EXPECT_NEAR(rising, 0.75f, 0.03f);  // desiredAlpha / duration per second from 0.5
  flash->TriggerAlphaAnimation();
  world.StepSeconds(0.5);
  EXPECT_GE(strip->tint.a, 1);  // the first flash rose on, unrestarted
  world.StepSeconds(0.5);
  EXPECT_GE(strip->tint.a, 1);  // held for a second
  world.StepSeconds(0.5);       // then falling at 1 a second
  // At 1.75 s the fall has lasted a quarter second. Had the second trigger begun the flash anew,
  // the hold would end later and the tint would still be near 1.
  EXPECT_NEAR(strip->tint.a, 0.75f, 0.05f);
  world.StepSeconds(0.5);
  // Compared exactly: by 2.25 s an unchecked fall would have reached 0.25, so the fade has to stop
  // on startAlpha itself.
  EXPECT_EQ(strip->tint.a, 0.5f);
  EXPECT_FALSE(flash->running());
}

}  // namespace
