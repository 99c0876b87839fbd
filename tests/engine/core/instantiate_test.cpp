/*
 * Covers Instantiate, which copies a live object tree or builds one from a Template and returns
 * the copy. The tests build an original in the test world, copy it and compare names, references,
 * values, active state and placement. The central rule is that a reference into the copied tree is
 * redirected to its counterpart in the copy, while one that points outside stays as it was. Linker
 * is the probe for this: it holds both kinds and notes at Awake whether the inner one already
 * works. Copying goes by the type registry, so SetUp registers the component types first.
 */
#include "engine/core/instantiate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/testing/world.h"
#include "tests/engine/core/test_types.h"

using namespace engine;
using engine::test::Marker;
using nlohmann::json;
using World = engine::testing::World;

namespace {

// Notes at Awake what of its copy already exists.
class Linker : public Behaviour {
 public:
  Ref<SceneObject> inner;
  Ref<SceneObject> outer;
  Ref<Marker> innerMarker;
  std::vector<Ref<Transform>> transforms;
  // This flag and the counter below are not registered as fields, so a copy starts them at their
  // defaults and they tell only of the copy's own Awake.
  bool innerReadyAtAwake = false;
  int awakes = 0;
  void Awake() override {
    ++awakes;
    // Looks for the Marker as well, because the other object could exist while its components do
    // not.
    innerReadyAtAwake = inner && inner->GetComponent<Marker>() != nullptr;
  }
};

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterTestTypes();
    // The registry is global and SetUp runs before each test, so this registration is repeated.
    // "InLinker" is the type name that the JSON template below uses.
    TypeRegistry::Global()
        .Component<Linker, Behaviour>("InLinker")
        .Field("inner", &Linker::inner)
        .Field("outer", &Linker::outer)
        .Field("innerMarker", &Linker::innerMarker)
        .Field("transforms", &Linker::transforms);
  }

  World world;
};

TEST_F(InstantiateTest, CopyIsNamedCloneRemapsInnerReferencesAndKeepsOuterOnes) {
  SceneObject* outside = world.Create("Outside");
  SceneObject* hero = world.Create("Hero");
  SceneObject* hat = world.Create("Hat", &hero->transform());
  hat->AddComponent<Marker>()->value = 7;
  auto* linker = hero->AddComponent<Linker>();
  linker->inner = hat;
  linker->outer = outside;
  linker->innerMarker = hat->GetComponent<Marker>();
  // One inner and one outer reference in the same list, to show that each element is redirected or
  // kept by itself.
  linker->transforms = {Ref<Transform>(&hat->transform()), Ref<Transform>(&outside->transform())};

  SceneObject* copy = Instantiate(*hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Hero(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->scene(), &world.stage().activeScene());
  ASSERT_EQ(copy->children().size(), 1u);
  SceneObject* copiedHat = copy->children()[0].get();
  EXPECT_EQ(copiedHat->name, "Hat");
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, linker);
  EXPECT_EQ(copied->inner.get(), copiedHat);
  EXPECT_EQ(copied->outer.get(), outside);
  EXPECT_EQ(copied->innerMarker.get(), copiedHat->GetComponent<Marker>());
  EXPECT_EQ(copied->innerMarker->value, 7);
  ASSERT_EQ(copied->transforms.size(), 2u);
  EXPECT_EQ(copied->transforms[0].get(), &copiedHat->transform());
  EXPECT_EQ(copied->transforms[1].get(), &outside->transform());
  // The original has had its own Awake by now; a count of 1 here shows that the copy woke once and
  // did not inherit the original's count.
  EXPECT_EQ(copied->awakes, 1);
  EXPECT_TRUE(copied->innerReadyAtAwake);
  // The original is untouched.
  EXPECT_EQ(linker->inner.get(), hat);
}

TEST_F(InstantiateTest, HooksRunOnlyOnceTheWholeCopyExists) {
  // First's Awake needs its sibling Second (after it in tree order) and Second's Marker.
  auto t = Template::FromJson(R"({"name": "Pair", "children": [
      {"name": "First", "components": [{"type": "InLinker", "inner": {"ref": "Second"}}]},
      {"name": "Second", "components": [{"type": "Marker"}]}]})"_json,
                              "Pair", "pair.json");
  ASSERT_NE(t, nullptr);
  // Two copies of one template, so that the checks below can tell a reference into the copy's own
  // tree from one shared between copies: a's First must find a's Second, and b's First b's.
  SceneObject* a = Instantiate(t);
  SceneObject* b = Instantiate(t);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Pair(Clone)");
  auto* la = a->children()[0]->GetComponent<Linker>();
  auto* lb = b->children()[0]->GetComponent<Linker>();
  EXPECT_TRUE(la->innerReadyAtAwake);
  EXPECT_EQ(la->inner.get(), a->children()[1].get());
  EXPECT_EQ(lb->inner.get(), b->children()[1].get());
}

TEST_F(InstantiateTest, ComponentFormReturnsTheMatchingCopy) {
  SceneObject* hero = world.Create("Hero");
  hero->AddComponent<Marker>()->value = 1;
  Marker* second = hero->AddComponent<Marker>();
  second->value = 2;
  // Copies the whole object but returns the counterpart of the component passed in: the second
  // Marker, with value 2, rather than the first one of that type.
  Marker* copy = Instantiate(*second);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, second);
  EXPECT_EQ(copy->value, 2);
  EXPECT_EQ(copy->sceneObject().name, "Hero(Clone)");
  EXPECT_EQ(copy->sceneObject().GetComponents<Marker>()[1], copy);
}

TEST_F(InstantiateTest, UnregisteredComponentIsSkippedWithAnError) {
  SceneObject* hero = world.Create("Hero");
  hero->AddComponent<test::Unlisted>();
  hero->AddComponent<Marker>();
  LogCapture log;
  // The unregistered component is left out with an error, while the rest of the object, Marker
  // included, is still copied.
  SceneObject* copy = Instantiate(*hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "test::Unlisted"));
  EXPECT_EQ(copy->GetComponent<test::Unlisted>(), nullptr);
  EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
}

TEST_F(InstantiateTest, ActiveFlagsAndEnabledStateAreCopied) {
  SceneObject* hero = world.Create("Hero");
  SceneObject* sleeper = world.Create("Sleeper", &hero->transform());
  // Switched off before the Linker is added, so the original's Awake never runs; the copy must be
  // inactive too and equally unwoken.
  sleeper->SetActive(false);
  auto* dormant = sleeper->AddComponent<Linker>();
  auto* off = hero->AddComponent<Linker>();
  off->SetEnabled(false);
  hero->tag = "Player";
  hero->layer = 5;
  SceneObject* copy = Instantiate(*hero);
  EXPECT_EQ(copy->tag, "Player");
  EXPECT_EQ(copy->layer, 5);
  EXPECT_FALSE(copy->GetComponent<Linker>()->enabled());
  SceneObject* copiedSleeper = copy->children()[0].get();
  EXPECT_FALSE(copiedSleeper->activeSelf());
  EXPECT_EQ(copiedSleeper->GetComponent<Linker>()->awakes, 0);  // inactive: no Awake yet
  EXPECT_EQ(dormant->awakes, 0);
}

// One way of calling Instantiate and the outcome expected of it. The position and the z rotation,
// in degrees, are world values.
struct PlacementCase {
  const char* name;
  std::function<SceneObject*(SceneObject& original, Transform& parent)> instantiate;
  Vector3 worldPosition;
  float worldRotationZ;
  bool underParent;
};

TEST_F(InstantiateTest, PlacementFollowsParentKeepWorldAndPosition) {
  // The original stands at 5 + 1 = 6 in the world. Under the parent at x 10 with scale 2, keeping
  // local values gives 10 + 2 * 1 = 12, while keeping world values leaves 6. Holder and parent are
  // not rotated, so the 30 degrees survive in the first three cases; the last one passes its own
  // world position and rotation.
  const PlacementCase cases[] = {
      {"no parent: where the original stands",
       [](SceneObject& o, Transform&) { return Instantiate(o); },
       {6, 0, 0},
       30,
       false},
      {"parent, local values kept",
       [](SceneObject& o, Transform& p) { return Instantiate(o, &p); },
       {12, 0, 0},
       30,
       true},
      {"parent, world values kept",
       [](SceneObject& o, Transform& p) { return Instantiate(o, &p, true); },
       {6, 0, 0},
       30,
       true},
      {"world position and rotation under a parent",
       [](SceneObject& o, Transform& p) {
         return Instantiate(o, Vector3(3, 4, 0), Quaternion::Euler(0, 0, 90), &p);
       },
       {3, 4, 0},
       90,
       true},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* holder = world.Create("Holder");
    holder->transform().SetLocalPosition({5, 0, 0});
    SceneObject* original = world.Create("Orig", &holder->transform());
    original->transform().SetLocalPosition({1, 0, 0});
    original->transform().SetLocalEulerAngles({0, 0, 30});
    SceneObject* parent = world.Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    // The scale of 2 and the offset of 10 make local and world placement give different results,
    // so mixing them up cannot pass.
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* copy = c.instantiate(*original, parent->transform());
    ASSERT_NE(copy, nullptr);
    // Without a parent argument the copy becomes a root, though the original sits under Holder.
    EXPECT_EQ(copy->parent(), c.underParent ? parent : nullptr);
    Vector3 p = copy->transform().position();
    EXPECT_NEAR(p.x, c.worldPosition.x, 1e-3);
    EXPECT_NEAR(p.y, c.worldPosition.y, 1e-3);
    EXPECT_NEAR(copy->transform().eulerAngles().z, c.worldRotationZ, 1e-3);
  }
}

TEST_F(InstantiateTest, NullTemplateIsAnError) {
  LogCapture log;
  // A typed null pointer, so that the call resolves to the template overload.
  EXPECT_EQ(Instantiate(std::shared_ptr<Template>()), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Instantiate: the template is null."));
}

}  // namespace
