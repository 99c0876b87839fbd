// The constellation object: the blinking pair of each step, placeholders that light by
// themselves, the lines between lit neighbours, and the generator's names.
#include "minigames/constellation/constellation.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/render/sprite_renderer.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/widgets/stretch_to_positions.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// The sprites are separate objects, so a test can tell the target's shape from a decoy's by
// comparing pointers; the name only tells them apart in output.
std::vector<std::shared_ptr<engine::Sprite>> Shapes(int n) {
  std::vector<std::shared_ptr<engine::Sprite>> shapes;
  for (int i = 0; i < n; ++i) {
    shapes.push_back(std::make_shared<engine::Sprite>());
    shapes.back()->name = "shape" + std::to_string(i);
  }
  return shapes;
}

// A test adds and joins its stars under the inactive root, then calls Begin. Stars added after
// that would miss the constellation's start.
class ConstellationTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    // A function-local static is initialised once per process, so the global registry is filled a
    // single time although SetUp runs before each test.
    static bool done = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)done;
    // A fixed seed makes the random picks of shapes and stars repeat from run to run.
    engine::Random::InitState(5);
    root = world.Create("Constellation");
    root->SetActive(false);
    constellation = root->AddComponent<Constellation>();
    constellation->connectionTemplate = engine::Template::FromJson(
        {{"name", "Line"},
         {"components", {{{"type", "SpriteRenderer"}}, {{"type", "StretchToPositions"}}}}},
        "Line", "line.json");
    constellation->SetAllSprites(Shapes(3));
  }
  Star* Add(const std::string& name, float x, bool placeholder = false) {
    SceneObject* o = world.Create(name, &root->transform());
    o->transform().SetPosition(Vector3(x, 0, 0));
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::Animator>();
    auto* star = o->AddComponent<Star>();
    star->isPlaceholder = placeholder;
    return star;
  }
  // The link is stored on both stars, so either one finds the other when it is lit. One join must
  // still give one line, not two.
  static void Join(Star* a, Star* b) {
    a->connectedStars.emplace_back(b);
    b->connectedStars.emplace_back(a);
  }
  void Begin() {
    root->SetActive(true);
    world.Step(2);
  }
  // A placed line is recognised by its StretchToPositions, which comes from the template set in
  // SetUp.
  int Lines() {
    return static_cast<int>(root->GetComponentsInChildren<StretchToPositions>().size());
  }

  SceneObject* root = nullptr;
  Constellation* constellation = nullptr;
};

TEST_F(ConstellationTest, EachStepBlinksTheTargetInTheShapeAndADecoyInAnother) {
  Star* a = Add("A", 0);
  Star* b = Add("B", 100);
  Add("C", 200);
  Add("P", 300, true);
  Begin();
  EXPECT_EQ(constellation->TodoStars().size(), 3u) << "placeholders are never to do";
  EXPECT_TRUE(constellation->VisibleStars().empty()) << "the stars rest a second first";
  world.StepSeconds(1.1);
  // With three real stars the pair shrinks as they are used up: steps 0 and 1 show target and
  // decoy, step 2 has no star left to serve as decoy. ActivateStar returns true, true, then false,
  // meaning that stars remain.
  for (int step = 0; step < 3; ++step) {
    const auto& visible = constellation->VisibleStars();
    ASSERT_EQ(visible.size(), step < 2 ? 2u : 1u) << "the last star blinks alone";
    Star* target = nullptr;
    for (const auto& s : visible) {
      if (s->sprite() == constellation->CurrentStarSprite())
        target = s.get();
      else
        EXPECT_NE(s->sprite(), nullptr) << "the decoy has a shape of its own";
    }
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isPlaceholder);
    EXPECT_EQ(constellation->ActivateStar(*target), step < 2);
    world.StepSeconds(1.1);
  }
  EXPECT_EQ(constellation->CurrentStarSprite(), nullptr);
  (void)a;
  (void)b;
}

TEST_F(ConstellationTest, PlaceholdersLightWithTheirLastRealNeighbourAndLinesJoinLitStars) {
  // A - P1 (P1 has one real neighbour); A - P2 - B (P2 between two); B - C (plain stars).
  Star* a = Add("A", 0);
  Star* b = Add("B", 100);
  Star* c = Add("C", 200);
  Star* p1 = Add("P1", -100, true);
  Star* p2 = Add("P2", 50, true);
  Join(a, p1);
  Join(a, p2);
  Join(p2, b);
  Join(b, c);
  Begin();
  struct Step {
    Star* lit;
    bool p1, p2;
    int lines;
  };
  // Lighting A completes P1, whose sole neighbour is A, and places A-P1: 1 line. C's neighbour B
  // is still dark, so the count stays 1. B then completes P2 and adds A-P2, P2-B and B-C: 4 lines.
  const Step steps[] = {{a, true, false, 1}, {c, true, false, 1}, {b, true, true, 4}};
  for (const Step& s : steps) {
    constellation->ActivateStar(*s.lit);
    EXPECT_TRUE(s.lit->isActivated);
    EXPECT_EQ(p1->isActivated, s.p1) << s.lit->sceneObject().name;
    EXPECT_EQ(p2->isActivated, s.p2) << s.lit->sceneObject().name;
    EXPECT_EQ(Lines(), s.lines) << s.lit->sceneObject().name;
  }
  // The last line placed joins B and C.
  std::vector<StretchToPositions*> lines = root->GetComponentsInChildren<StretchToPositions>();
  // Ends are matched by x, and direction counts: the line starts at B (100), the star just lit,
  // and ends at C (200).
  bool joinsBC = false;
  for (StretchToPositions* l : lines)
    if (l->startPoint.x == 100 && l->endPoint.x == 200) joinsBC = true;
  EXPECT_TRUE(joinsBC);
}

// Two real stars are waiting, so a star for the decoy exists; what is missing is a second shape.
// The target must then blink alone.
TEST_F(ConstellationTest, OneShapeLeavesNoDecoyAndLogsIt) {
  constellation->SetAllSprites(Shapes(1));
  Add("A", 0);
  Add("B", 100);
  Begin();
  world.StepSeconds(1.1);
  EXPECT_EQ(constellation->VisibleStars().size(), 1u);
  EXPECT_TRUE(log.Contains("fewer than two star shapes"));
}

TEST(ConstellationGeneratorTest, NamesComeFromThePictureWithoutItsNumber) {
  EXPECT_EQ(ConstellationGenerator::DisplayName("01_Big_Dipper"), "Big Dipper");
  EXPECT_EQ(ConstellationGenerator::DisplayName("12_Orion"), "Orion");
  // A name too short to hold a number and a title gives an empty string.
  EXPECT_EQ(ConstellationGenerator::DisplayName("ab"), "");
}

}  // namespace
