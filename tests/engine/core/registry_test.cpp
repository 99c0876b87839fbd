/*
 * Checks how registered types turn JSON into components and back, and how the type registry looks
 * types up. The field tests put one JSON value into a small tree, build it in a detached scene,
 * and compare either the JSON written back from the tree and its copy, or the error that was
 * logged. The registry tests cover repeated registration, name clashes, lookup by name and by C++
 * type, and inheritance. Test types go into the process-wide registry in SetUp, before any tree is
 * built; the clash test uses a registry of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/engine/core/test_types.h"

using namespace engine;
using namespace engine::test;
using nlohmann::json;
using World = engine::testing::World;

namespace {

// A template-shaped tree: Root (KindsProbe with one field set) and Child (Marker, FancyMarker).
json ProbeTree(const std::string& field, const json& value) {
  // nlohmann::json reads a braced list of pairs that start with a string as an object, so this is
  // {"type": "KindsProbe"}. The explicit json::array calls below keep the component and child
  // lists arrays.
  json probe = {{"type", "KindsProbe"}};
  // The probe is the first component of the root, which is why the tests look under
  // /components/0/. With an empty field name it keeps its defaults.
  if (!field.empty()) probe[field] = value;
  return {
      {"name", "Root"},
      {"components", json::array({probe})},
      {"children",
       json::array({{{"name", "Child"},
                     {"components", json::array({{{"type", "Marker"}, {"value", 1}},
                                                 {{"type", "FancyMarker"}, {"label", "x"}}})}}})}};
}

class FieldKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    // The asset rows name files by their path below this folder without the extension:
    // "Pieces/Star" is Pieces/Star.json. The files must exist before a tree that refers to them is
    // built.
    resources_ = world.dataDir() + "/resources";
    Paths::SetResourcesPath(resources_);
    Files::WriteText(resources_ + "/Pieces/Star.json", R"({"name": "Star"})");
    Files::WriteText(resources_ + "/Tables/Prices.json", R"({"name": "Prices"})");
  }

  World world;
  Scene scratch{"scratch", Scene::Kind::Detached};
  std::string resources_;
};

struct KindCase {
  const char* field;
  json input;
  // Because null stands for "same as input", a row cannot ask for null as its expected output.
  json expected;  // null: same as input
};

// Most rows must come back as they went in. The rest show the normal form: 3.0 in an int field is
// written as 3, shade 5 as its name "Deep" while 9 stays a number, a color of three parts gains
// alpha 1, and a marker reference without a component is written with "Marker". A new field kind
// needs a row here.
TEST_F(FieldKindsTest, EveryKindReadsWritesAndCopies) {
  const KindCase cases[] = {
      {"b", true, nullptr},
      {"i", -7, nullptr},
      {"i", 3.0, 3},
      {"f", 1.5, nullptr},
      {"d", 0.125, nullptr},
      {"s", "h\u00e9llo", nullptr},
      {"shade", "Dark", nullptr},
      {"shade", 5, "Deep"},
      {"shade", 9, nullptr},
      {"v2", {1, 2}, nullptr},
      {"v3", {1, -2, 3.5}, nullptr},
      {"v4", {1, 2, 3, 4}, nullptr},
      {"color", {0.5, 0.25, 1, 0.5}, nullptr},
      {"color", {1, 0, 0}, {1, 0, 0, 1}},
      {"color32", {255, 128, 0, 64}, nullptr},
      {"q", {10, 20, 30}, nullptr},
      {"ints", {1, 2, 3}, nullptr},
      {"names", {"a", "b"}, nullptr},
      {"maybe", 2.5, nullptr},
      {"slot", {{"count", 2}, {"holder", {{"ref", "Child"}}}, {"weights", {0.5}}}, nullptr},
      {"slots",
       {{{"count", 1}, {"holder", nullptr}, {"weights", json::array()}},
        {{"count", 2}, {"holder", {{"ref", ""}}}, {"weights", {1, 2}}}},
       nullptr},
      {"object", {{"ref", "Child"}}, nullptr},
      {"object", {{"ref", ""}}, nullptr},
      {"marker", {{"ref", "Child"}}, {{"ref", "Child"}, {"component", "Marker"}}},
      {"marker", {{"ref", "Child"}, {"component", "FancyMarker"}}, nullptr},
      {"anyComponent", {{"ref", "Child"}, {"component", "FancyMarker"}}, nullptr},
      {"transformRef", {{"ref", "Child"}}, nullptr},
      {"markers",
       {{{"ref", "Child"}}, nullptr, {{"ref", "Child"}, {"component", "FancyMarker"}}},
       {{{"ref", "Child"}, {"component", "Marker"}},
        nullptr,
        {{"ref", "Child"}, {"component", "FancyMarker"}}}},
      {"piece", {{"asset", "Pieces/Star"}}, nullptr},
      {"table", {{"asset", "Tables/Prices"}}, nullptr},
      {"onTap",
       {{{"target", {{"ref", "Child"}, {"component", "Marker"}}},
         {"method", "Add"},
         {"argument", 2}},
        {{"target", {{"ref", ""}}}, {"method", "Ping"}}},
       nullptr},
  };
  // One capture spans the whole table, so an error in any row fails the count after the loop.
  LogCapture log;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input.dump());
    // Binds to the row's own JSON, so nothing is copied and the reference stays valid for the
    // whole pass.
    const json& expected = c.expected.is_null() ? c.input : c.expected;
    SceneObject* root =
        SceneDescription::BuildTree(ProbeTree(c.field, c.input), scratch, "kinds.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(JsonNear(SceneDescription::ToJson(*root)["components"][0][c.field], expected));
    // Writing the copy out as well catches a field kind that reads and writes correctly but is
    // lost or changed when an object is instantiated.
    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(JsonNear(SceneDescription::ToJson(*copy)["components"][0][c.field], expected));
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(FieldKindsTest, OptionalNullAndEmptyRefSlotsReadAsNone) {
  // The list keeps its null slot: two inputs give two elements, the first empty and the second
  // pointing at Child's marker. Dropping nulls would shift the later elements.
  json tree = ProbeTree("markers", {nullptr, {{"ref", "Child"}}});
  tree["components"][0]["maybe"] = nullptr;
  tree["components"][0]["object"] = nullptr;
  SceneObject* root = SceneDescription::BuildTree(tree, scratch, "nulls.json");
  ASSERT_NE(root, nullptr);
  auto* probe = root->GetComponent<KindsProbe>();
  EXPECT_FALSE(probe->maybe.has_value());
  EXPECT_FALSE(probe->object);
  ASSERT_EQ(probe->markers.size(), 2u);
  EXPECT_FALSE(probe->markers[0]);
  // Child carries both a Marker and a FancyMarker, which is a Marker too; a reference without a
  // component must pick the same one as GetComponent.
  EXPECT_EQ(probe->markers[1].get(), root->children()[0]->GetComponent<Marker>());
}

struct BadValueCase {
  const char* field;
  json value;
  // The pointer leads to the exact part that is wrong: for q = [1, "x", 3] it ends in /q/1, the
  // second element, and for an unknown component it ends in /component.
  const char* error;  // "<pointer>: <what>" after the file name
};

TEST_F(FieldKindsTest, BadValuesAreErrorsAtTheirPointer) {
  const BadValueCase cases[] = {
      {"b", 1, "/components/0/b: expected true or false, got a number"},
      {"i", 2.5, "/components/0/i: expected an integer, got the number 2.5"},
      {"s", nullptr, "/components/0/s: expected a string, got null"},
      {"shade", "Purple", "/components/0/shade: unknown Shade value 'Purple'"},
      {"v3", {1, 2}, "/components/0/v3: expected an array of 3 numbers, got 2"},
      {"q", {1, "x", 3}, "/components/0/q/1: expected a number, got a string"},
      {"color32", {300, 0, 0}, "/components/0/color32/0: expected an integer 0..255, got 300"},
      {"ints", {1, true}, "/components/0/ints/1: expected an integer, got a boolean"},
      {"slot", {{"bogus", 1}}, "/components/0/slot/bogus: unknown field 'bogus' of Slot"},
      {"object",
       {{"ref", "Nope"}},
       "/components/0/object/ref: dangling reference: no object at 'Nope'"},
      {"object", "Child",
       "/components/0/object: expected a reference {\"ref\": \"path\"} or null, got a string"},
      {"marker", {{"ref", ""}}, "/components/0/marker: dangling reference: no Marker on ''"},
      {"marker",
       {{"ref", ""}, {"component", "KindsProbe"}},
       "/components/0/marker/component: a KindsProbe does not fit a reference to Marker"},
      {"marker",
       {{"ref", "Child"}, {"component", "Nope"}},
       "/components/0/marker/component: unknown component type 'Nope'"},
      {"piece",
       {{"asset", "Pieces/Missing"}},
       "/components/0/piece/asset: no template named 'Pieces/Missing'"},
      {"onTap",
       {{{"target", {{"ref", "Child"}, {"component", "Marker"}}}, {"method", "Nope"}}},
       "/components/0/onTap/0/method: Marker has no method 'Nope'"},
      {"nope", 1, "/components/0/nope: unknown field 'nope' of KindsProbe"},
  };
  // A bad value makes the whole build return null, with exactly one error for the row, so a single
  // mistake must not set off follow-up messages.
  for (const BadValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    LogCapture log;
    EXPECT_EQ(SceneDescription::BuildTree(ProbeTree(c.field, c.value), scratch, "bad.json"),
              nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, std::string("bad.json: ") + c.error))
        << log.Lines()[0].message;
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  // Failed builds may not leave half-made objects behind: after all the rows the scene still has
  // no root.
  EXPECT_EQ(scratch.rootCount(), 0);
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
};

TEST_F(RegistryTest, RegisteringAgainIsANoOp) {
  // Comparing the pointer shows that the second registration keeps the same TypeInfo, so pointers
  // held elsewhere stay valid. The field count shows that no field was added twice.
  const TypeInfo* before = TypeRegistry::Global().Find("KindsProbe");
  size_t fields = before->fields().size();
  LogCapture log;
  RegisterTestTypes();
  EXPECT_EQ(TypeRegistry::Global().Find("KindsProbe"), before);
  EXPECT_EQ(before->fields().size(), fields);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(RegistryTest, NameClashesAreRefused) {
  // A local registry keeps the deliberate clashes out of the global one that other tests share.
  TypeRegistry registry;
  registry.Component<Marker>("Marker");
  LogCapture log;
  // The name is already taken by another type. The chained Field call must still be possible after
  // the refusal, and must not log an error of its own.
  registry.Component<FancyMarker>("Marker").Field("label", &FancyMarker::label);
  // The reverse clash: the type is already registered under another name. With the call above that
  // makes the two errors counted here, and neither attempt leaves an entry behind.
  registry.Component<Marker>("OtherName");
  EXPECT_EQ(log.Count(LogType::Error), 2);
  EXPECT_EQ(registry.Find("Marker")->type(), std::type_index(typeid(Marker)));
  EXPECT_EQ(registry.Find("OtherName"), nullptr);
  EXPECT_EQ(registry.Find(std::type_index(typeid(FancyMarker))), nullptr);
}

TEST_F(RegistryTest, FindsCreatesAndNamesTypes) {
  TypeRegistry& r = TypeRegistry::Global();
  auto made = r.Create("FancyMarker");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<FancyMarker*>(made.get()), nullptr);
  EXPECT_EQ(r.Create("Slot"), nullptr);  // a record, not a component
  EXPECT_EQ(r.Create("Nope"), nullptr);
  // The base link leads to the very TypeInfo that a lookup by name returns, so types can be
  // compared by pointer.
  EXPECT_EQ(r.Find(std::type_index(typeid(FancyMarker)))->base(), r.Find("Marker"));
  EXPECT_EQ(r.NameOf(typeid(FancyMarker)), "FancyMarker");
  EXPECT_EQ(r.NameOf(typeid(Shade)), "Shade");
  // A type that was never registered still gets a readable name, taken from its C++ type.
  EXPECT_EQ(r.NameOf(typeid(Unlisted)), "test::Unlisted");
  FancyMarker fancy;
  EXPECT_TRUE(r.IsA(fancy, "Marker"));
  // The relation runs one way: a FancyMarker is a Marker, but a plain Marker is not a FancyMarker.
  EXPECT_FALSE(r.IsA(Marker(), "FancyMarker"));
}

// Left unregistered on purpose, so that the lookup has to fall back to a base class.
class UnlistedMarker : public FancyMarker {};

// The closest registered base wins: UnlistedMarker resolves to FancyMarker and not further up to
// Marker. A type with no registered base gives null.
TEST_F(RegistryTest, UnregisteredSubclassUsesNearestRegisteredBase) {
  UnlistedMarker m;
  EXPECT_EQ(TypeRegistry::Global().TypeOf(m), TypeRegistry::Global().Find("FancyMarker"));
  EXPECT_EQ(TypeRegistry::Global().TypeOf(Unlisted()), nullptr);
}

TEST_F(RegistryTest, InheritedFieldsReadThroughTheDerivedType) {
  World world;
  Scene scratch("scratch", Scene::Kind::Detached);
  // "value" is a field of Marker and "label" one of FancyMarker, so a single node exercises both
  // levels.
  json node = {{"components", {{{"type", "FancyMarker"}, {"value", 4}, {"label", "gold"}}}}};
  SceneObject* root = SceneDescription::BuildTree(node, scratch, "fancy.json");
  ASSERT_NE(root, nullptr);
  auto* m = root->GetComponent<FancyMarker>();
  EXPECT_EQ(m->value, 4);
  EXPECT_EQ(m->label, "gold");
}

}  // namespace
