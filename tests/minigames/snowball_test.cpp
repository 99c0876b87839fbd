// The snowball battle's parts on small fixtures: the host's scores, the round draws, the
// star count and the session's end, the opponents' timings, the fire button, the miss
// count, the crosshair on the shipped opponents, the target arrow, the hand and the alert.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/snowball/battle.h"
#include "minigames/snowball/minigame03_manager.h"
#include "minigames/snowball/opponents.h"
#include "minigames/snowball/tutorial.h"
#include "tests/support/world_frames.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using nlohmann::json;

// Plays the snowball battle's parts in a world of 1/64 s frames and checks what they report and
// when. SnowballTest puts a counting probe into the world, and Battle adds a controller with
// places, opponent types and a star counter. A battle test then goes round by round: UntilPlaced
// steps until the opponents stand, Hit delivers a ball, and the probe, the stars and the
// controller's fields show the outcome. Other tests build a single part and call its handlers
// directly. Random draws come from a fixed seed.
constexpr double kFrame = 1.0 / 64.0;

// Counts what the battle reports.
class ProbeInterop : public FakeSnowMinigameInterop {
 public:
  // Running totals that are not reset between rounds, so a test compares them with the sum over
  // its whole run.
  int onTarget = 0, missed = 0, correct = 0, wrong = 0, started = 0, ended = 0, tutorialEnds = 0;
  void IncrementOnTargetBallLaunchCount() override { ++onTarget; }
  void IncrementMissedBallLaunchCount() override { ++missed; }
  void IncrementCorrectCharaterBallHitCount() override { ++correct; }
  void IncrementWrongCharaterBallHitCount() override { ++wrong; }
  void GameSessionStarted() override { ++started; }
  void GameSessionEnded(bool) override { ++ended; }
  void TutorialEnded() override { ++tutorialEnds; }
};

// The JSON must have a string "name": operator[] on a const json may not be asked for a missing
// key.
std::shared_ptr<engine::Template> TemplateOf(const json& j) {
  return engine::Template::FromJson(j, j["name"].get<std::string>(), "test.json");
}

// An opponent of one type: a kinematic root with the two named colliders.
json OpponentJson(int type, bool thrower, float exit) {
  // The additional brace pair around the collider matters: it makes "components" an array with one
  // object, where one pair less would make it the object itself.
  json body = {{"name", "Body"}, {"tag", "Opponent"},
               {"components", {{{"type", "SphereCollider"}, {"radius", 0.5}}}}};
  // The root's name here is only the template's. A battle names its opponents "Opponent " plus the
  // type, and tests that instantiate this template themselves set such a name by hand.
  return {{"name", "Opponent" + std::to_string(type)},
          {"components",
           {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
            {{"type", "collisionePalla"}, {"fire", thrower}, {"whoIs", type}, {"randomTimeExit", exit}}}},
          {"children", {body}}};
}

std::shared_ptr<engine::Template> BallTemplate(const std::string& name) {
  // Continuous detection keeps a small fast ball from passing through a collider between two
  // physics steps.
  return TemplateOf({{"name", name},
                     {"components",
                      {{{"type", "Rigidbody"}, {"collisionDetectionMode", "Continuous"}},
                       {{"type", "SphereCollider"}, {"radius", 0.1}},
                       {{"type", "NetworkProjectile"}}}}});
}

// Fills in only the other object's name, which is what the handlers use here to tell the child's
// ball from an enemy's. The tests pass names ending in "(Clone)", as spawned copies have.
engine::Collision BallContact(const std::string& name) {
  engine::Collision c;
  c.name = name;
  return c;
}

class SnowballTest : public ::testing::Test {
 protected:
  SnowballTest() : world(test_support::FramesOf(kFrame)) {
    static bool registered = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    engine::Random::InitState(11);
    // The probe exists before any battle part, so a report made in the very first frame, such as
    // the session's start, is counted too.
    probe = world.Create("Probe")->AddComponent<ProbeInterop>();
  }

  // A battle: four positions in a row, five opponent types, the star counter.
  StateMachine* Battle(bool throwers = false, float exit = 1) {
    SceneObject* root = world.Create("Battle");
    SceneObject* controller = world.Create("State Machine", &root->transform());
    auto* battle = controller->AddComponent<StateMachine>();
    for (int k = 0; k < 4; ++k) {
      SceneObject* place = world.Create("Pos" + std::to_string(k), &root->transform());
      // The places stand 4 apart, at x = 0, 4, 8 and 12, so an opponent's position tells which
      // place it was given.
      place->transform().SetPosition(Vector3(4.0f * k, 0.9f, 10));
      place->transform().SetEulerAngles(Vector3(0, 180, 0));
      battle->transformOpponent.push_back(place);
    }
    // Only types 0 to 2 throw, and only when throwers are asked for; types 3 and 4 stay idle
    // either way.
    for (int type = 0; type < 5; ++type)
      battle->opponentTemplates.push_back(TemplateOf(OpponentJson(type, throwers && type < 3, exit)));
    // The star counter is its own object outside the battle's root. It is kept in the fixture
    // because the battle tests read numStar after hits.
    stars = world.Create("PivotStar")->AddComponent<ResultStar>();
    return battle;
  }
  // Steps until the round's opponents stand, at most `seconds` of game time.
  bool UntilPlaced(StateMachine* battle, double seconds = 5) {
    for (double t = 0; t < seconds; t += kFrame) {
      world.Step();
      // Both conditions are needed: go says that the round is running, and the reference says that
      // the opponent exists.
      if (battle->go && battle->opponent) {
        world.Step();  // the opponents start
        return true;
      }
    }
    return false;
  }
  // Calls the handler directly, so a hit falls in a known frame and needs no ball in flight. The
  // opponent must still be alive, as its component is used unchecked.
  void Hit(SceneObject* opponent) {
    opponent->GetComponent<collisionePalla>()->OnCollisionEnter(BallContact("Snowball(Clone)"));
  }

  engine::testing::World world;
  ProbeInterop* probe = nullptr;
  ResultStar* stars = nullptr;
};

TEST_F(SnowballTest, TheHostScoresBySpeedAndMistakesWithTheAgeTables) {
  ProfileManager* profiles = ProfileManager::Instance();
  profiles->Initialize();
  auto* host = world.Create("Host")->AddComponent<Minigame03Manager>();
  world.Step();
  // The counts and the session's length go in, the three scores are expected out. At age 3 no
  // mistake is free, so 5 good and 1 missed give 5 / 6, and 4 correct and 1 wrong give 4 / 5.
  // Coordination falls in a straight line between the two times: (35 - 25) / (35 - 15) = 0.5.
  struct Case {
    int age, good, missed, correct, wrong;
    double seconds;
    float interactivity, recognition, coordination;
  } cases[] = {
      {3, 4, 0, 4, 0, 10, 1, 1, 1},                  // a clean quick session
      {3, 5, 1, 4, 1, 25, 5.0f / 6, 0.8f, 0.5f},     // halfway between 15 s and 35 s
      {3, 4, 0, 4, 0, 40, 1, 1, 0},                  // past the longest time
      {2, 4, 2, 4, 2, 40, 1, 1, 0.5f},               // two mistakes are free at age 2
      {2, 4, 3, 4, 3, 60, 0.8f, 0.8f, 0},            // the third costs: good / (good + 1)
      {3, 0, 0, 0, 0, 1, 1, 1, 1},                   // nothing thrown: nothing lost
  };
  for (const Case& c : cases) {
    // Packs the inputs into one number for the failure message: age 3, 5 good, 1 missed and 1
    // wrong read as 3511.
    SCOPED_TRACE(c.age * 1000 + c.good * 100 + c.missed * 10 + c.wrong);
    // The order matters: the age is set and the profile selected before the session starts, and
    // the clock then runs for the case's seconds before the scores are read.
    profiles->GetProfiles()[0].Age = c.age;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
    host->GameSessionStarted();
    world.StepSeconds(c.seconds);
    host->goodLaunchCount = c.good;
    host->missedLaunchCount = c.missed;
    host->goodTargetCount = c.correct;
    host->wrongTargetCount = c.wrong;
    EXPECT_NEAR(host->CalculateInteractivity(), c.interactivity, 1e-5);
    EXPECT_NEAR(host->CalculateRecognition(), c.recognition, 1e-5);
    // The looser tolerance allows for the frame on which the clock stops; over a 20 s span 0.01 is
    // worth 0.2 s.
    EXPECT_NEAR(host->CalculateCoordination(), c.coordination, 0.01);
  }
  // The size is copied before the call, so the check shows that exactly one game was appended to
  // the selected profile.
  const size_t before = profiles->GetSelectedProfile()->PlayedGames.size();
  host->RegisterChildStats();
  const auto& games = profiles->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(games.size(), before + 1);
  EXPECT_EQ(games.back().SceneId, "SnowballGame");
}

TEST_F(SnowballTest, RoundsDrawTwoPlacesAndTwoTypesAndNeverTheLastPlace) {
  StateMachine* battle = Battle();
  world.Step();
  EXPECT_EQ(probe->started, 1) << "the session's clock starts with the controller";
  std::set<int> places, targets;
  // Forty rounds give enough draws for the three usable places and all five target types to turn
  // up, which the sets check at the end.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(UntilPlaced(battle));
    EXPECT_NE(battle->randomPosition, battle->randomPositionOther);
    EXPECT_NE(battle->opponentRandom, battle->randomOpponentOther);
    // Four places exist, but the last index, 3, must never be drawn, for the target or for the
    // decoy.
    EXPECT_LT(battle->randomPosition, 3);
    EXPECT_LT(battle->randomPositionOther, 3);
    places.insert(battle->randomPosition);
    places.insert(battle->randomPositionOther);
    targets.insert(battle->opponentRandom);
    EXPECT_EQ(battle->opponent->name, "Opponent " + std::to_string(battle->opponentRandom));
    EXPECT_EQ(battle->opponent->transform().position(),
              battle->transformOpponent[battle->randomPosition]->transform().position());
    Hit(battle->opponentOther.get());  // the decoy ends the round without a star
    // 0.45 s is just longer than the 0.4 s that a hit opponent remains, so the round has ended by
    // now and go has dropped.
    world.StepSeconds(0.45);
    EXPECT_FALSE(battle->go) << "a new round is being drawn";
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(targets.size(), 5u);
  EXPECT_EQ(stars->numStar, 0);
  EXPECT_EQ(probe->wrong, 40);
  // A hit on the decoy counts twice, as wrong and as on target, because the ball did reach an
  // opponent. Only ground contacts count as missed.
  EXPECT_EQ(probe->onTarget, 40);
}

TEST_F(SnowballTest, ANewRoundTakesHalfASecondThenOneAndAHalfThenTwo) {
  StateMachine* battle = Battle();
  world.Step();
  // The waits add up to 0.45, 1.95, 3.85 and 4.05 s. The steps fall due at 0.5, 2 and 4 s, so each
  // check stands shortly before a deadline and the last one just after it.
  world.StepSeconds(0.45);
  EXPECT_EQ(battle->imageTarget.get(), nullptr);
  world.StepSeconds(1.5);
  EXPECT_FALSE(battle->opponent) << "placed only after the last 2 s";
  world.StepSeconds(1.9);
  EXPECT_FALSE(battle->go);
  world.StepSeconds(0.2);
  EXPECT_TRUE(battle->go);
  EXPECT_TRUE(battle->opponent && battle->opponentOther);
}

TEST_F(SnowballTest, FourStarsEndTheSessionOnceEvenWhenTheLastTargetIsHitTwice) {
  StateMachine* battle = Battle();
  world.Step();
  for (int star = 1; star <= 4; ++star) {
    ASSERT_TRUE(UntilPlaced(battle));
    // The raw pointer is used only within this frame, while the target still exists; after the
    // wait below it may be gone.
    SceneObject* target = battle->opponent.get();
    Hit(target);
    if (star == 4) Hit(target);  // a second ball within its last 0.4 s
    // Lets the 0.4 s after the hit pass, when the star is added. The second ball must not add
    // another, so the count still equals the round's number.
    world.StepSeconds(0.5);
    EXPECT_EQ(stars->numStar, star);
  }
  EXPECT_EQ(probe->ended, 1);
  EXPECT_EQ(probe->correct, 5) << "the second ball still counts";
  EXPECT_EQ(probe->onTarget, 5);
  // Longer than the 4 s that a new round needs, so missing opponents mean that none is coming and
  // not that one is late.
  world.StepSeconds(5);
  EXPECT_FALSE(battle->opponent || battle->opponentOther) << "no round after the last star";
  EXPECT_EQ(stars->numStar, 4);
}

TEST_F(SnowballTest, OpponentsLeaveByThemselvesAndTwoExitsEndTheRound) {
  // Idle ones leave 17 s + their exit pause after their start; the round then starts anew.
  StateMachine* battle = Battle(false, 2);
  world.Step();
  ASSERT_TRUE(UntilPlaced(battle));
  // Keeps hold of the first round's opponent. The battle's own field is reused by the next round
  // and couldn't show that the old object was removed.
  engine::Ref<SceneObject> first = battle->opponent;
  world.StepSeconds(18.9);
  EXPECT_TRUE(battle->go);
  EXPECT_EQ(battle->sequence, 0);
  world.StepSeconds(0.2);
  EXPECT_FALSE(battle->go) << "both left at 19 s: the next round is being drawn";
  EXPECT_EQ(battle->sequence, 0);
  world.StepSeconds(1);
  EXPECT_FALSE(first) << "the new round clears the old opponents";
  EXPECT_EQ(probe->ended, 0);
  // Leaving unhit is neither a hit nor a star: the round restarts and the session goes on.
  EXPECT_EQ(probe->onTarget, 0);
}

TEST_F(SnowballTest, AThrowerThrowsFourBallsThenLeavesAfterItsExitPause) {
  SceneObject* controller = world.Create("State Machine");
  controller->AddComponent<StateMachine>();  // no positions: it plays no round itself
  auto tpl = TemplateOf(OpponentJson(1, true, 1.5f));
  SceneObject* thrower = engine::Instantiate(tpl);
  thrower->name = "Opponent 1";
  // The ball is set before the first step, while the opponent has not started yet.
  thrower->GetComponent<collisionePalla>()->missile = BallTemplate("EnemyBall");
  world.Step();
  auto* opponent = thrower->GetComponent<collisionePalla>();
  // Until the first throw randomRadius keeps its initial 0, so the field serves as a sign that a
  // throw has happened.
  world.StepSeconds(3.45);
  EXPECT_EQ(opponent->randomRadius, 0) << "the first throw comes 3.5 s after the start";
  // The thrower goes at 21 + 1.5 + 1.1 = 23.6 s. Subtracting the 3.45 s already spent and a margin
  // of 0.1 s brings the total to 23.5 s, when it must still be active; the next 0.15 s carry it
  // past the end.
  world.StepSeconds(21 + 1.5 + 1.1 - 0.1 - 3.45);
  EXPECT_TRUE(thrower->activeSelf());
  world.StepSeconds(0.15);
  // After a throw the value lies between 15 and 24, both ends included.
  EXPECT_GE(opponent->randomRadius, 15);
  EXPECT_LE(opponent->randomRadius, 24);
  EXPECT_FALSE(thrower->activeSelf()) << "gone 21 s + exit + 1.1 s after its start";
}

TEST_F(SnowballTest, AnOpponentWhoseBallIsNamedLikeTheChildsThrowsNothing) {
  engine::LogCapture log;
  auto tpl = TemplateOf(OpponentJson(2, true, 1));
  SceneObject* thrower = engine::Instantiate(tpl);
  thrower->name = "Opponent 2";
  // The name begins with "Snowball" like the child's ball, and the handlers tell balls apart by
  // name. Such a ball would be taken for the child's, so the opponent must log an error and throw
  // nothing.
  thrower->GetComponent<collisionePalla>()->missile = BallTemplate("SnowballEnemy");
  world.Step();
  // The first throw is due at 3.5 s, so by 4 s a ball would have appeared.
  world.StepSeconds(4);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "SnowballEnemy"));
  EXPECT_EQ(SceneObject::Find("SnowballEnemy(Clone)"), nullptr);
}

TEST_F(SnowballTest, TheFireButtonThrowsOnceInHalfASecond) {
  SceneObject* point = world.Create("ThrowPoint");
  // High up and with nothing around to hit, so the balls stay alive while they are counted.
  point->transform().SetPosition(Vector3(0, 50, 0));
  auto* fire = point->AddComponent<FireProjectile>();
  fire->missile = BallTemplate("Snowball");
  world.Step();
  // Two calls in the same frame must give a single ball.
  fire->Spara();
  fire->Spara();
  world.Step();
  EXPECT_EQ(engine::FindObjectsOfType<NetworkProjectile>().size(), 1u);
  EXPECT_NE(SceneObject::Find("Snowball(Clone)"), nullptr);
  // Together with the frame already stepped this makes about 0.54 s since the first throw, just
  // over the half second in which the button is blocked.
  world.StepSeconds(0.52);
  fire->Spara();
  world.Step();
  EXPECT_EQ(engine::FindObjectsOfType<NetworkProjectile>().size(), 2u);
}

TEST_F(SnowballTest, AChildsBallOnTheGroundIsAMissAndOnAnOpponentIsNot) {
  SceneObject* ground = world.Create("Ground");
  ground->AddComponent<engine::PlaneCollider>();
  SceneObject* opponent = world.Create("Opponent 0");
  opponent->transform().SetPosition(Vector3(10, 1, 0));
  SceneObject* body = world.Create("Body", &opponent->transform());
  // The collider sits on a tagged child while the opponent's name is on the parent, the same
  // layout as in the battle.
  body->tag = "Opponent";
  body->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  // Hands back a reference and not a pointer, because the balls destroy themselves on contact and
  // the test asks afterwards whether they are gone.
  auto drop = [&](const std::string& name, Vector3 at) {
    SceneObject* ball = engine::Instantiate(BallTemplate(name), at, engine::Quaternion::identity());
    return engine::Ref<SceneObject>(ball);
  };
  // The three balls fall well apart, so they cannot hit each other: the child's on the ground, the
  // child's on the opponent's body and an enemy's on the ground.
  auto ontoGround = drop("Snowball", Vector3(0, 1, 0));
  auto ontoOpponent = drop("Snowball", Vector3(10, 2, 0));
  auto enemy = drop("EnemyBall", Vector3(-3, 1, 0));
  world.StepSeconds(1.5);
  EXPECT_FALSE(ontoGround || ontoOpponent || enemy) << "every ball bursts at its first contact";
  EXPECT_EQ(probe->missed, 1) << "only the child's ball on the ground";
}

TEST_F(SnowballTest, TheCrosshairTurnsGreenOnEveryShippedOpponentTypeAndNothingElse) {
  // The shipped opponents with their colliders (their meshes and assets left out).
  const std::string folder = std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/minigame03_scene03/";
  // A std::function, because the lambda has to call itself for the children. It keeps colliders
  // and rigidbodies and drops the rest, including the scripts, so the opponent stands still and
  // doesn't leave during the checks.
  std::function<void(json&)> strip = [&](json& o) {
    json kept = json::array();
    // A node without components is fine: operator[] on a non-const json adds a null, which the
    // loop treats as empty, and the node ends up with an empty array.
    for (json& c : o["components"]) {
      const std::string type = c["type"];
      if (type.find("Collider") != std::string::npos || type == "Rigidbody") kept.push_back(c);
    }
    o["components"] = kept;
    if (o.contains("children"))
      for (json& child : o["children"]) strip(child);
  };
  SceneObject* eye = world.Create("Eye");
  eye->transform().SetPosition(Vector3(0, 1.6f, 0));
  eye->AddComponent<engine::Camera>();
  SceneObject* sight = world.Create("Sight", &eye->transform());
  auto* crosshair = sight->AddComponent<raycastOpponent>();
  crosshair->playerSightDistance = 60;
  SceneObject* canvas = world.Create("Mirino");
  auto* image = canvas->AddComponent<engine::ui::Image>();
  crosshair->immagine = image;
  SceneObject* ground = world.Create("Ground");
  ground->AddComponent<engine::BoxCollider>();
  ground->transform().SetLocalScale(Vector3(100, 1, 100));
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
  // ground check below aims.
  ground->transform().SetPosition(Vector3(0, -0.5f, 0));
  world.Step();
  // Turns the eye toward a point, resets the image to white and lets 0.1 s pass before reading the
  // colour. Without the reset a green left from the previous look could pass for a new result.
  auto look = [&](Vector3 at) {
    eye->transform().SetRotation(engine::Quaternion::LookRotation(at - eye->transform().position()));
    image->color = engine::Color(1, 1, 1, 1);
    world.StepSeconds(0.1);
    return image->color;
  };
  for (int type = 0; type < 5; ++type) {
    SCOPED_TRACE(type);
    std::ifstream in(folder + "Opponent" + std::to_string(type) + ".json");
    json j = json::parse(in);
    strip(j);
    SceneObject* opponent = engine::Instantiate(TemplateOf(j));
    opponent->transform().SetPosition(Vector3(0, 0.9f, 10));
    world.StepSeconds(0.05);
    EXPECT_EQ(look(Vector3(0, 0.55f, 10)), kCrosshairGreen) << "the body";
    EXPECT_EQ(look(Vector3(0, 1.32f, 10)), kCrosshairGreen) << "the head";
    EXPECT_EQ(look(Vector3(0, 0, 6)), kCrosshairOrange) << "the ground";
    // Removed at once, so the next type never shares the spot with this one and the last look, at
    // the sky, finds no opponent.
    engine::DestroyImmediate(opponent);
  }
  EXPECT_EQ(look(Vector3(0, 20, 10)), engine::Color(1, 1, 1, 1)) << "the sky: nothing hit, unchanged";
  EXPECT_TRUE(raycastOpponent::IsOpponentName("hair|1"));
  EXPECT_TRUE(raycastOpponent::IsOpponentName("OpponentVerde"));
  // Names that must not count as opponents, among them a thrown ball's: a ball crossing the line
  // of sight may not turn the crosshair green.
  EXPECT_FALSE(raycastOpponent::IsOpponentName("body"));
  EXPECT_FALSE(raycastOpponent::IsOpponentName("Snowball(Clone)"));
}

TEST_F(SnowballTest, TheArrowPointsToTheSideOfTheTargetAndDownWhenItIsInView) {
  SceneObject* arrowObject = world.Create("Arrow");
  auto* arrow = arrowObject->AddComponent<followOpponent>();
  auto* picture = arrowObject->AddComponent<engine::ui::Image>();
  arrow->arrow = picture;
  // The angle is opponent minus camera when the camera is below 180, and camera minus opponent
  // when it is above. The same angle therefore gives opposite side poses: 10 and 100 give 90 and a
  // y of 180, while 200 and 100 give 100 and a y of 0. Around 180 the arrow points down at half
  // alpha.
  struct Case {
    float camera, opponent;
    Vector3 pose;
    float alpha;
  } cases[] = {
      {10, 100, {0, 180, 0}, 1},    // below 180, angle 90
      {10, 190, {0, 0, -90}, 0.5f}, // facing it
      {10, 215, {0, 0, 0}, 1},      // angle 205
      {200, 100, {0, 0, 0}, 1},     // above 180, angle 100
      {200, 20, {0, 0, -90}, 0.5f}, // angle 180
      {200, 0, {0, 180, 0}, 1},     // angle 200
      {300, 110, {0, 180, 0}, 1},   // exactly 190 above 180 is not a boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.camera) + " " + std::to_string(c.opponent));
    // A pose that Point never sets, so a call that changed nothing would fail.
    arrowObject->transform().SetLocalEulerAngles(Vector3(1, 2, 3));
    arrow->Point(c.camera, c.opponent);
    // A z of -90 is written as 270, the same rotation. The comparison uses the angle between
    // quaternions because different Euler triples can describe one rotation.
    const Vector3 want(c.pose.x, c.pose.y, c.pose.z < 0 ? c.pose.z + 360 : c.pose.z);
    const engine::Quaternion got = arrowObject->transform().localRotation();
    EXPECT_LT(engine::Quaternion::Angle(got, engine::Quaternion::Euler(want)), 0.1f);
    EXPECT_FLOAT_EQ(picture->color.a, c.alpha);
  }
  // The boundaries below 180 and a camera at exactly 180 keep the last pose and alpha.
  for (auto [camera, opponent] : {std::pair{20.0f, 180.0f}, {20.0f, 210.0f}, {180.0f, 10.0f}}) {
    // The angles here are 180 - 20 = 160 and 210 - 20 = 190, the two edges of the facing range
    // below 180, and then a camera at exactly 180. None of them falls into a branch, so pose and
    // alpha must stay as set.
    arrowObject->transform().SetLocalEulerAngles(Vector3(1, 2, 3));
    // Neither 1 nor 0.5, the two values that Point assigns, so any write would show.
    picture->color.a = 0.25f;
    arrow->Point(camera, opponent);
    EXPECT_LT(engine::Quaternion::Angle(arrowObject->transform().localRotation(),
                                        engine::Quaternion::Euler(1, 2, 3)), 0.1f);
    EXPECT_FLOAT_EQ(picture->color.a, 0.25f);
  }
}

TEST_F(SnowballTest, AClickWithinTenSecondsRemovesTheHandBeforeItShows) {
  SceneObject* hand = world.Create("manoTutorial");
  auto* raw = hand->AddComponent<engine::ui::RawImage>();
  // The picture starts disabled, as the hand is meant to appear only after ten seconds without a
  // click.
  raw->SetEnabled(false);
  SceneObject* button = world.Create("FireButton");
  auto* click = button->AddComponent<engine::ui::Button>();
  button->AddComponent<buttonTutorial>();
  world.Step();
  engine::LogCapture log;
  world.StepSeconds(2);
  click->Press();
  // A second click must not disturb the removal that the first one began.
  click->Press();
  world.StepSeconds(3.1);
  EXPECT_EQ(SceneObject::Find("manoTutorial"), nullptr);
  // Brings the total to about 11.1 s, past the ten seconds after which the hand would show. By
  // then it is gone, and the log line marks that case.
  world.StepSeconds(6);
  EXPECT_TRUE(log.Contains("Bastardo!!")) << "the hand was never shown";
}

TEST_F(SnowballTest, TheTutorialEndsOnceOnItsFirstBallAndTheTrainerGoes) {
  SceneObject* trainer = world.Create("Trainer");
  auto* t = trainer->AddComponent<tutorialOpponent>();
  world.Step();
  t->OnCollisionEnter(BallContact("EnemyBall(Clone)"));
  EXPECT_EQ(probe->tutorialEnds, 0);
  t->OnCollisionEnter(BallContact("Snowball(Clone)"));
  // A second ball in the same frame, before the trainer is removed, must not report the end again.
  t->OnCollisionEnter(BallContact("Snowball(Clone)"));
  EXPECT_EQ(probe->tutorialEnds, 1);
  world.StepSeconds(0.45);
  EXPECT_EQ(SceneObject::Find("Trainer"), nullptr);
}

TEST_F(SnowballTest, TheStillnessAlertComesAtOnceThenNoOftenerThanEveryEightSeconds) {
  SceneObject* cameraObject = world.Create("Camera");
  cameraObject->AddComponent<engine::Camera>();
  auto* alert = cameraObject->AddComponent<movementAlert>();
  engine::LogCapture log;
  world.Step();
  EXPECT_TRUE(log.Contains("Gyroscope is support: False"));
  EXPECT_FALSE(alert->isGyroEnabled);
  std::vector<float> alerts;
  // Must equal the alert's own initial value, otherwise the first comparison in run would record
  // an alert that never happened.
  float last = -100;  // as the alert starts
  // Steps frame by frame and notes an alert whenever lastTimeTilt changes, which catches the time
  // of each one. While turning, the camera moves 2 degrees per frame, or 128 per second.
  auto run = [&](double seconds, bool turning) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (turning) cameraObject->transform().Rotate(Vector3(0, 2, 0));
      world.Step();
      if (alert->lastTimeTilt != last) alerts.push_back(last = alert->lastTimeTilt);
    }
  };
  // With more than 8 s between alerts they fall near 0, 8 and 16 s; a fourth would come after 24
  // s.
  run(20, false);
  ASSERT_EQ(alerts.size(), 3u) << "at once, then after more than 8 s twice";
  EXPECT_LT(alerts[0], 0.1f);
  EXPECT_GT(alerts[1] - alerts[0], 8);
  // Clears only the list. last keeps the latest time, so the old alert isn't recorded a second
  // time.
  alerts.clear();
  run(1, true);
  const float moved = engine::Time::time();
  // 60 still frames take 0.94 s, so the alert comes just after 6.94 s. The next would need 8 s
  // more, beyond these 12 s, so exactly one is expected.
  run(12, false);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_GT(alerts[0] - moved, 60 * kFrame + 6) << "60 still frames, then more than 6 s";
}

}  // namespace
