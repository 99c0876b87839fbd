// The link-the-stars prototype: every link dragged (from either end), wrong drops, a
// release on the starting star, victory and the next constellation, the skip event, and
// tutorial mode.
#include "minigames/galaxy/galaxy_minigame.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Builds a small scene around GalaxyMinigame and plays it with simulated drags and taps. Game()
// puts the minigame on an inactive root, gives it templates and child objects, then activates the
// root and steps once. The tests then alternate input with WaitIdle(), because the outcome of a
// drop or a tap is read after its animation has ended. At() turns star ids into drag points, and
// Marks() counts the touch decals on the stage by colour. Those counts add up through a test, so
// an expected value includes the marks left by earlier steps.
const Vector3 kResetAt(500, -300, 0), kHintAt(500, 300, 0);

class GalaxyTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    // The registry is global while SetUp runs before each test, so the static initializer
    // registers the types once per process.
    static bool done = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)done;
    engine::Analytics::ResetForTests();
    // Analytics and the random generator are process-wide too. Clearing one and seeding the other
    // keeps a test independent of those run before it.
    engine::Random::InitState(9);
  }
  SceneObject* Button(SceneObject* root, const char* name, Vector3 at) {
    SceneObject* o = world.Create(name, &root->transform());
    o->transform().SetPosition(at);
    o->AddComponent<SpriteStripRenderer>();
    auto* animator = o->AddComponent<SpriteAnimator>();
    // The animations have a name and nothing else, which is enough for them to be played by name.
    for (const char* a : {"enabled", "disabled", "press"}) {
      AnimationInfo info;
      info.name = a;
      animator->animations.push_back(info);
    }
    o->AddComponent<engine::AudioSource>();
    o->AddComponent<engine::BoxCollider2D>()->size = Vector2(100, 100);
    return o;
  }
  // `shapes` is the number of star templates supplied. A value below the number of shapes the
  // constellations use leaves some stars without a template.
  GalaxyMinigame* Game(bool tutorial, int shapes = 2) {
    SceneObject* root = world.Create("Galaxy");
    // Stays inactive until the templates and children exist, so the game does not start on a
    // half-built scene.
    root->SetActive(false);
    auto* game = root->AddComponent<GalaxyMinigame>();
    game->tutorial = tutorial;
    for (int shape = 0; shape < shapes; ++shape)
      game->starTemplates.push_back(engine::Template::FromJson(
          {{"name", "Star" + std::to_string(shape)},
           {"components",
            {{{"type", "SpriteStripRenderer"}}, {{"type", "BoxCollider2D"}, {"size", {30, 30}}}}}},
          "Star", "star.json"));
    game->linkTemplate = engine::Template::FromJson(
        {{"name", "Link"}, {"components", {{{"type", "LineRenderer"}}}}}, "Link", "link.json");
    // json::array spells out that the one-element lists are arrays. With bare braces, nlohmann's
    // initializer rules would decide, and they turn a list of string-keyed pairs into an object.
    game->touchDecalTemplate = engine::Template::FromJson(
        nlohmann::json{
            {"name", "Decal"},
            {"children",
             nlohmann::json::array(
                 {{{"name", "Mark"},
                   {"components", nlohmann::json::array({{{"type", "SpriteStripRenderer"}}})}}})}},
        "Decal", "decal.json");
    Button(root, "resetButton", kResetAt);
    Button(root, "hintButton", kHintAt);
    // None of these children is assigned to a field of the game, so their names and components are
    // all it can find them by. Keep the spellings as they are.
    world.Create("costellationFigure", &root->transform())->AddComponent<SpriteStripRenderer>();
    for (const char* sound : {"CorrectSound", "WrongSound", "CardColorAppear"})
      world.Create(sound, &root->transform())->AddComponent<engine::AudioSource>();
    world.Create("HintLayer", &root->transform())->AddComponent<engine::Animator>();
    world.Create("hand", &root->transform())->AddComponent<engine::Animator>();
    world.Create("happyParticles", &root->transform())->AddComponent<engine::ParticleSystem>();
    world.Create("Preview", &root->transform())->AddComponent<engine::LineRenderer>();
    root->SetActive(true);
    world.Step();
    return game;
  }
  void WaitIdle(GalaxyMinigame* game) {
    // The two steps let the last input start its animation; without them animating() could still
    // be false and the wait would end at once.
    world.Step(2);
    ASSERT_TRUE(world.RunUntil([&] { return !game->animating(); }, 3000));
  }
  Vector2 At(GalaxyMinigame* game, int id) {
    for (const auto& p : game->current()->Stars)
      if (p.Id == id) return p.Position;
    // ASSERT macros need a void function, so an unknown id is recorded as a failure and the origin
    // is returned.
    ADD_FAILURE() << "no star " << id;
    return {};
  }
  // Marks by colour: green, red, blue.
  std::array<int, 3> Marks() {
    std::array<int, 3> marks{};
    engine::Stage::Current().ForEachRoot([&](SceneObject& o) {
      if (o.name != "Decal(Clone)") return;
      engine::Color c = o.GetComponentInChildren<SpriteStripRenderer>()->tint;
      // The three checks are independent: a tint with two full channels would be counted under
      // both colours.
      if (c.g == 1) ++marks[0];
      if (c.r == 1) ++marks[1];
      if (c.b == 1) ++marks[2];
    });
    return marks;
  }
};

TEST_F(GalaxyTest, EveryLinkDraggedLightsTheFigureAndBringsTheNextConstellation) {
  GalaxyMinigame* game = Game(false);
  WaitIdle(game);
  int first = game->currentIndex();
  // A copy, because current() refers to another constellation once the victory is over.
  const auto links = game->current()->Links;
  ASSERT_EQ(links.size(), 5u);

  Drag(At(game, links[0].FirstId), Vector2(0, 380));  // onto empty sky
  WaitIdle(game);
  EXPECT_EQ(game->drawnLinks(), 0);
  EXPECT_EQ(Marks()[1], 1) << "a red mark for the wrong drop";
  Drag(At(game, links[0].FirstId), At(game, links[0].FirstId));  // back on its own star
  WaitIdle(game);
  EXPECT_EQ(Marks()[1], 1) << "silent";

  for (size_t i = 0; i < links.size(); ++i) {
    // Every other link from its second end.
    int from = i % 2 ? links[i].SecondId : links[i].FirstId;
    // Links 1 and 3 are dragged from SecondId to FirstId, links 0, 2 and 4 the other way.
    int to = i % 2 ? links[i].FirstId : links[i].SecondId;
    Drag(At(game, from), At(game, to));
    if (i == 0) {
      EXPECT_EQ(game->drawnLinks(), 1);
      Drag(At(game, to), At(game, from));  // the same link again: wrong
      WaitIdle(game);
      EXPECT_EQ(game->drawnLinks(), 1);
      // The second red mark: one from the empty sky, one from repeating the link.
      EXPECT_EQ(Marks()[1], 2);
    }
  }
  // Read before WaitIdle(), since the count is back to 0 when the next constellation is up.
  EXPECT_EQ(game->drawnLinks(), 5);
  EXPECT_TRUE(game->animating()) << "the victory";
  WaitIdle(game);
  EXPECT_NE(game->currentIndex(), first) << "each cycle shows both";
  EXPECT_EQ(game->drawnLinks(), 0);
  EXPECT_TRUE(Records().empty());
}

TEST_F(GalaxyTest, ResetSkipsWithItsEventAndTheTutorialKeepsAquila) {
  GalaxyMinigame* game = Game(false);
  WaitIdle(game);
  int index = game->currentIndex();
  Tap(kResetAt.x, kResetAt.y);
  WaitIdle(game);
  auto events = engine::Analytics::Events();
  ASSERT_FALSE(events.empty());
  // The index counts from 0 and the event from 1, so index 0 gives "Costellation01".
  EXPECT_EQ(events.back().name,
            "Minigame02:CostellationSkipped:Costellation0" + std::to_string(index + 1));
  EXPECT_NE(game->currentIndex(), index);
  EXPECT_GE(Marks()[2], 1) << "every tap leaves a blue mark";

  // Both games put their reset button at kResetAt, so the first has to go before the second is
  // built.
  engine::Destroy(&game->sceneObject());
  world.Step();
  GalaxyMinigame* trainer = Game(true);
  WaitIdle(trainer);
  EXPECT_EQ(trainer->current()->Name, "Aquila");
  // The skip event from the first half is still in the list, so the sizes are compared instead of
  // expecting none.
  size_t before = engine::Analytics::Events().size();
  Tap(kResetAt.x, kResetAt.y);
  world.StepSeconds(2);
  EXPECT_EQ(engine::Analytics::Events().size(), before) << "buttons ignore taps in the tutorial";
}

// Content with fewer star templates than the constellations' shapes: the stars without one
// are left out with an error, and the reset still moves on.
TEST_F(GalaxyTest, StarsWithoutATemplateAreReportedAndLeftOut) {
  GalaxyMinigame* game = Game(false, 1);
  WaitIdle(game);
  EXPECT_TRUE(log.Contains("no star template for shape 1"));
  int withShape0 = 0;
  // The comparison adds 1 for a star of shape 0, the one shape that has a template here.
  for (const auto& p : game->current()->Stars) withShape0 += p.ShapeIndex == 0;
  EXPECT_EQ(static_cast<int>(game->stars().size()), withShape0);
  int index = game->currentIndex();
  Tap(kResetAt.x, kResetAt.y);
  WaitIdle(game);
  EXPECT_NE(game->currentIndex(), index);
}

}  // namespace
