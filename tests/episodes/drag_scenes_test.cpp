// The episode-1 scenes in which the child drags something into its place: the gear in the
// wide room, the two ampoules, and the green bird.
#include <set>

#include "engine/core/stage.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "episodes/episode01/scene09_manager.h"
#include "episodes/episode01/scene10_manager.h"
#include "episodes/episode01/scene12_manager.h"
#include "episodes/episode01/wide_room.h"
#include "tests/episodes/late_scenes_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each test calls BuildRoom, adds its own gear or ampoules under `room`, and only then starts the
// manager, because the scene needs its objects in place when it looks them up.
class WideRoomTest : public episode01_test::LateScenesFixture {
 protected:
  // The pan test changes the resolution, which is global state, so it is put back here however a
  // test ends; the positions and bounds used by the other tests assume 1280x800.
  ~WideRoomTest() override { engine::Screen::SetResolution(1280, 800); }

  // The room of scenes 09 and 10, with the objects both look up.
  void BuildRoom() {
    room = Prop("Main", Vector3(0, 0, 20), {}, Vector2(2000, 720));
    Prop("zibbo", Vector3(-400, -120, 0), {"idle", "gotochair", "think"}, Vector2(150, 200), room);
    Prop("zibboballoon", Vector3(-400, 130, -1), {"hidden", "default"}, Vector2(0, 0), room);
    Prop("tamselmaster", Vector3(-650, -100, 0), {"idle", "think"}, Vector2(150, 200), room);
    Prop("tamselballoon", Vector3(-650, 150, -1), {"hidden", "default"}, Vector2(0, 0), room);
    kelowisp = Prop("kelowisp", Vector3(-180, -250, 0), {"idle", "default", "xray", "rest"},
                    Vector2(150, 120), room);
    Prop("kelofart", Vector3(-100, -250, -1), {"hidden", "fart"}, Vector2(0, 0), room);
    // The shelf objects stand in one row, 200 apart: -880, -680, -480 and so on.
    float x = -880;
    for (const std::string& name : episode01::RoomObjectNames()) {
      Prop(name, Vector3(x, 300, 0), {"idle", "default", "rest"}, Vector2(60, 60), room);
      x += 200;
    }
    for (const char* sound : {"DragStartSound", "DropSuccessSound", "DropSound"})
      Prop(sound, Vector3(0, 0, 0));
    happy = Group("happyEnding", true);
    Prop("tamselhappy", Vector3(-200, 0, -5), {}, Vector2(0, 0), happy);
    Prop("zibbohappy", Vector3(200, 0, -5), {}, Vector2(0, 0), happy);
    // Switched off last, so a test that finds it active knows that the scene switched it on as its
    // ending.
    happy->SetActive(false);
  }
  // Drags an object by the offset that leaves it `distance` to the right of `place`.
  void DropNear(SceneObject* o, SceneObject* place, float distance) {
    // The drag starts at the object's centre, so the centre ends where the finger lifts. A red
    // ampoule dropped 5 from a place at x = -150 is left at -145 if nothing snaps it.
    Vector3 from = o->transform().position();
    Vector3 to = place->transform().position() + Vector3(distance, 0, 0);
    Drag(Vector2(from.x, from.y), Vector2(to.x, to.y));
  }

  SceneObject* room = nullptr;
  SceneObject* kelowisp = nullptr;
  SceneObject* happy = nullptr;
};

// One drop of the gear: how far right of the slot it is let go, and whether that must end the
// scene.
struct GearDrop {
  float distance;
  bool ends;
};

// The two rows sit on either side of the limit: 41 misses, while exactly 40 still counts. Each
// expectation compares a condition with `c.ends`, so the same lines check both the miss and the
// hit.
TEST_F(WideRoomTest, TheGearSnapsAndEndsTheSceneOnlyWithinFortyOfItsSlot) {
  for (GearDrop c : {GearDrop{41, false}, GearDrop{40, true}}) {
    SCOPED_TRACE(c.distance);
    // The scene picks the gear's start at random, so a fixed seed set before the start gives both
    // rows the same one.
    engine::Random::InitState(3);
    BuildRoom();
    SceneObject* gear = Prop("gear", Vector3(0, 0, -2.9f), {}, Vector2(80, 80), room);
    SceneObject* slot = Prop("gearTarget", Vector3(150, 150, -2.9f), {}, Vector2(0, 0), room);
    auto* scene = Start<Scene09_Manager>([&](Scene09_Manager& m) { m.happyEnding = happy; });
    // This has to follow Start, which moves the gear away from the (0, 0) it was created at;
    // DropNear reads its position at the moment of the drag.
    DropNear(gear, slot, c.distance);
    // Exact equality is intended: a snapped gear takes over the slot's x, while a missed one stays
    // 41 away.
    EXPECT_EQ(gear->transform().position().x == slot->transform().position().x, c.ends);
    EXPECT_EQ(Playing(engine::SceneObject::Find("DropSuccessSound")), c.ends);
    EXPECT_TRUE(Playing(engine::SceneObject::Find("DropSound")));
    world.StepSeconds(1.1);
    EXPECT_EQ(happy->activeSelf(), c.ends);
    EXPECT_EQ(room->activeSelf(), !c.ends);
    world.StepSeconds(3.5);
    EXPECT_EQ(Records().size(), c.ends ? 1u : 0u);
    EXPECT_EQ(Errors(), 0);
    // Objects are found by name, so this round's must be gone before the next round creates others
    // with the same names. The sounds have no parent and are destroyed one by one.
    engine::Destroy(&scene->sceneObject());
    for (SceneObject* o : {room, happy}) engine::Destroy(o);
    for (const char* s : {"DragStartSound", "DropSuccessSound", "DropSound"})
      engine::Destroy(engine::SceneObject::Find(s));
    world.Step();
    log.Clear();
    // The played games outlive the scene, so they are emptied to let the next row count its
    // records from zero.
    ProfileManager::Instance()->GetSelectedProfile()->PlayedGames.clear();
  }
}

// Tries up to twelve seeds and stops as soon as all three places have turned up. A start that
// matches no listed place adds nothing to `seen`, so a wrong position shows up as a count below
// three.
TEST_F(WideRoomTest, TheGearStartsAtEachOfItsThreePlaces) {
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 12 && seen.size() < 3; ++seed) {
    engine::Random::InitState(seed);
    BuildRoom();
    SceneObject* gear = Prop("gear", Vector3(0, 0, -2.9f), {}, Vector2(80, 80), room);
    Prop("gearTarget", Vector3(150, 150, -2.9f), {}, Vector2(0, 0), room);
    auto* scene = Start<Scene09_Manager>([&](Scene09_Manager& m) { m.happyEnding = happy; });
    Vector3 at = gear->transform().position();
    for (int k = 0; k < 3; ++k) {
      // The listed positions differ from the gear's world position by a fixed (17, -49). Depth is
      // part of the compared distance, and the small tolerance absorbs float rounding.
      Vector3 expected = scene->GearRandomPositions()[k] + Vector3(17, -49, 0);
      if ((at - expected).magnitude() < 1e-3f) seen.insert(k);
    }
    engine::Destroy(&scene->sceneObject());
    for (SceneObject* o : {room, happy}) engine::Destroy(o);
    for (const char* s : {"DragStartSound", "DropSuccessSound", "DropSound"})
      engine::Destroy(engine::SceneObject::Find(s));
    world.Step();
  }
  EXPECT_EQ(seen.size(), 3u);
}

// Expected pan limits for one screen size; the left limit is shared, the right one is given
// separately for scenes 09 and 10.
struct PanCase {
  int width, height;
  float minX, maxX09, maxX10;
};

TEST_F(WideRoomTest, TheRoomPansSidewaysOnlyWithinTheBoundsOfTheScreenClass) {
  for (PanCase c : {PanCase{1024, 768, -505, 537, 537}, PanCase{1280, 800, -365, 350, 397},
                    PanCase{2160, 1080, -162, 172, 172}}) {
    SCOPED_TRACE(c.width);
    engine::Screen::SetResolution(c.width, c.height);
    // The argument is the right limit wanted by the scene. It shows only at 1280x800, where 350
    // and 397 come back unchanged; the other two sizes give the same limit for both.
    EXPECT_EQ(episode01::RoomPanBounds(350).minX, c.minX);
    EXPECT_EQ(episode01::RoomPanBounds(350).maxX, c.maxX09);
    EXPECT_EQ(episode01::RoomPanBounds(397).maxX, c.maxX10);
  }
  // The loop leaves the widest screen set, and the drags below expect the limits -365 and 350 of
  // this size.
  engine::Screen::SetResolution(1280, 800);
  BuildRoom();
  Prop("gear", Vector3(0, 0, -2.9f), {}, Vector2(80, 80), room);
  Prop("gearTarget", Vector3(150, 150, -2.9f), {}, Vector2(0, 0), room);
  Start<Scene09_Manager>([&](Scene09_Manager& m) { m.happyEnding = happy; });
  // The finger moves 800 left and 40 up, but the room stops at -365 and keeps its y.
  Drag(Vector2(300, 0), Vector2(-500, 40));
  EXPECT_FLOAT_EQ(room->transform().position().x, -365);
  EXPECT_FLOAT_EQ(room->transform().position().y, 0);
  // From -365, a move of 1300 to the right would reach 935; the room is held at 350.
  Drag(Vector2(300, 0), Vector2(1600, -40));
  EXPECT_FLOAT_EQ(room->transform().position().x, 350);
}

TEST_F(WideRoomTest, KelowispAnswersOnceEveryFourSecondsAndZibboOnlyAfterThirteen) {
  BuildRoom();
  Prop("gear", Vector3(0, 0, -2.9f), {}, Vector2(80, 80), room);
  Prop("gearTarget", Vector3(150, 150, -2.9f), {}, Vector2(0, 0), room);
  auto* scene = Start<Scene09_Manager>([&](Scene09_Manager& m) { m.happyEnding = happy; });
  SceneObject* zibboBalloon = engine::SceneObject::Find("zibboballoon");
  Tap(-180, -250);
  EXPECT_EQ(Anim(kelowisp), "default");
  // Each touch-down starts a room drag, so only the taps themselves can miss.
  int missed = scene->missedTaps();
  // No time has passed since the answered tap, so this one falls within the four seconds and
  // counts as missed.
  Tap(-180, -250);
  EXPECT_EQ(scene->missedTaps(), missed + 1);
  // Zibbo is still deaf this early: the balloon stays hidden and the tap is a second miss. The
  // same tap is answered once thirteen seconds have gone by.
  Tap(-400, -120);
  EXPECT_EQ(Anim(zibboBalloon), "hidden");
  EXPECT_EQ(scene->missedTaps(), missed + 2);
  world.StepSeconds(13);
  Tap(-400, -120);
  EXPECT_EQ(Anim(zibboBalloon), "default");
}

TEST_F(WideRoomTest, EachAmpouleSnapsOnlyToItsOwnPlaceAndBothEndTheScene) {
  BuildRoom();
  SceneObject* blue = Prop("blueAmpoule", Vector3(350, -220, -2.9f), {}, Vector2(60, 140), room);
  SceneObject* blueTarget = Prop("blueAmpouleTarget", Vector3(-150, 120, -2.9f), {},
                                 Vector2(0, 0), room);
  SceneObject* red = Prop("redAmpoule", Vector3(-500, -220, -2.9f), {}, Vector2(60, 140), room);
  SceneObject* redTarget = Prop("redAmpouleTarget", Vector3(150, 120, -2.9f), {}, Vector2(0, 0),
                                room);
  SceneObject* xrays = Prop("kelowispXRays", Vector3(-180, -250, -1), {"idle", "default"},
                            Vector2(0, 0), room);
  Start<Scene10_Manager>([&](Scene10_Manager& m) { m.happyEnding = happy; });
  // The overlay shows its frames out of view during the first two seconds.
  EXPECT_FLOAT_EQ(xrays->transform().position().x, 820);
  EXPECT_EQ(xrays->GetComponent<SpriteStripRenderer>()->spriteIndex, 14);
  DropNear(red, blueTarget, 5);
  EXPECT_FLOAT_EQ(red->transform().position().x, -145);  // not snapped onto the blue place
  // 81 from its own place is just too far, and 79 further down is near enough, so the limit lies
  // between them. Red stays loose here so that blue can be checked alone.
  DropNear(red, redTarget, 81);
  DropNear(blue, blueTarget, 5);
  EXPECT_FLOAT_EQ(blue->transform().position().x, blueTarget->transform().position().x);
  // Time enough for an ending to show, if one ampoule were sufficient to cause it.
  world.StepSeconds(1);
  EXPECT_TRUE(room->activeSelf());
  EXPECT_FLOAT_EQ(xrays->transform().position().x, -180);
  // The overlay starts at once, while kelowisp's own change to "xray" follows within a quarter of
  // a second, hence the two checks on either side of the wait.
  Tap(-180, -250);
  EXPECT_EQ(Anim(xrays), "default");
  EXPECT_EQ(Anim(kelowisp), "idle");
  world.StepSeconds(0.25);
  EXPECT_EQ(Anim(kelowisp), "xray");
  DropNear(red, redTarget, 79);
  world.StepSeconds(0.6);
  EXPECT_TRUE(happy->activeSelf());
  EXPECT_FALSE(room->activeSelf());
  world.StepSeconds(4.2);
  // Stops the test if there is no record, since the next line reads the first one.
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene10");
  EXPECT_EQ(Errors(), 0);
}

// Builds both parts of the scene before the manager starts; the drag sounds belong to the second
// part, along with the bird and its target.
class GreenBirdTest : public episode01_test::LateScenesFixture {
 protected:
  void SetUp() override {
    p1 = Group("p1", true);
    Prop("scene12_p1ballspurple", Vector3(0, 100, 5), {}, Vector2(0, 0), p1);
    p2 = Group("p2", true);
    Prop("scene12_p2purpleball", Vector3(-200, 220, 5), {"idle", "default"}, Vector2(0, 0), p2);
    Prop("scene12_p2birdsgreenbirdplaceholder", Vector3(-300, 0, 2), {}, Vector2(0, 0), p2);
    place = Prop("scene12_p2greenbirdTarget", Vector3(-300, 0, 0), {}, Vector2(0, 0), p2);
    bird = Prop("scene12_p2greenbird", Vector3(620, 280, 0), {"idle", "fly"}, Vector2(140, 110),
                p2);
    for (const char* sound : {"DragStartSound", "DropSuccessSound", "DropSound"})
      Prop(sound, Vector3(0, 0, 0), {}, Vector2(0, 0), p2);
    // The second part begins hidden, so the test can see the scene itself bring it on after about
    // five seconds.
    p2->SetActive(false);
    Start<Scene12_Manager>([this](Scene12_Manager& m) {
      m.p1 = p1;
      m.p2 = p2;
    });
  }
  void DropAt(float distance) {
    Vector3 from = bird->transform().position();
    // The target lies at (-300, 0), so a distance of 101 lets go at x = -199 and 99 at -201.
    Drag(Vector2(from.x, from.y), Vector2(-300 + distance, 0));
  }
  SceneObject *p1, *p2, *place, *bird;
};

TEST_F(GreenBirdTest, TheBirdFliesInAFixedStepPerFrameAndMustBeDroppedWithinAHundred) {
  world.StepSeconds(5.1);
  EXPECT_TRUE(p2->activeSelf());
  world.Step(10);
  Vector3 p = bird->transform().position();
  EXPECT_LT(p.x, 620);
  // Compares the ratio of the two movements, not the distance, so it holds however many of the ten
  // frames the bird has already flown.
  EXPECT_FLOAT_EQ((620 - p.x) / 2, 280 - p.y);  // (-10, -5) a frame
  world.StepSeconds(1);
  // With steps of 10 from 620, the only stop in this range is 60, reached after 56 steps, when y
  // has come down from 280 to 0.
  EXPECT_LE(bird->transform().position().x, 64);
  EXPECT_GT(bird->transform().position().x, 54);
  DropAt(101);
  world.StepSeconds(1);
  EXPECT_FALSE(Playing(engine::SceneObject::Find("DropSuccessSound")));
  EXPECT_EQ(Anim(bird), "idle");
  // The second drag picks the bird up wherever the failed one left it, as DropAt reads its current
  // position.
  DropAt(99);
  EXPECT_FLOAT_EQ(bird->transform().position().x, -300);
  EXPECT_TRUE(Playing(engine::SceneObject::Find("DropSuccessSound")));
  world.StepSeconds(0.55);
  EXPECT_EQ(Anim(bird), "fly");
  EXPECT_EQ(engine::SceneObject::Find("scene12_p2birdsgreenbirdplaceholder"), nullptr);
  world.StepSeconds(2.5);
  // Having snapped to exactly -300, the bird can only be further left if it has flown off again.
  EXPECT_LT(bird->transform().position().x, -300);
  world.StepSeconds(2);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene12");
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
