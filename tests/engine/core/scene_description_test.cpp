/*
 * Checks turning scene JSON into objects and back: syntax and structure errors, reference binding,
 * hook timing, default values and write-back. Tests that need files write them into a folder under
 * the world's data directory; the others hand a document straight to BuildScene or BuildTree with
 * a made-up source name. Greeter components append to a global list when they wake, so a test can
 * see whether hooks ran and in what order. The fixture registers the component types and the scene
 * folder before a document that names them is loaded.
 */
#include "engine/core/scene_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/engine/core/test_types.h"

using namespace engine;
using nlohmann::json;
using World = engine::testing::World;

namespace {

// Outlives a single test, so SetUp clears it; otherwise the checks for an empty list would see the
// wakes of an earlier test.
std::vector<std::string> g_events;

// Records its Awake and whether its reference was already bound then.
class Greeter : public Behaviour {
 public:
  std::string label;
  // Bound from a {"ref": "path"} value in the JSON. It stays empty when the document gives no
  // reference, which Awake records as "-friend".
  Ref<SceneObject> friendObject;
  void Awake() override { g_events.push_back(label + (friendObject ? "+friend" : "-friend")); }
};

class SceneDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    test::RegisterTestTypes();
    // RegisterTestTypes does not cover Greeter, so it is added here. The registered name is what a
    // document's "type" must spell, not the C++ class name.
    TypeRegistry::Global()
        .Component<Greeter, Behaviour>("SdGreeter")
        .Field("label", &Greeter::label)
        .Field("friendObject", &Greeter::friendObject);
    // The same folder serves WriteScene and the scene lookup, so a scene written as "Good" can be
    // loaded by that bare name.
    folder_ = world.dataDir() + "/scenes";
    SceneManager::AddSceneFolder(folder_);
  }
  // The assertion returns from this helper only. A failed write marks the test as failed, but the
  // calling test body goes on.
  void WriteScene(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteText(folder_ + "/" + name + ".json", text));
  }

  World world;
  std::string folder_;
};

// One load must report three separate mistakes, which shows that checking goes on after the first
// error, and must still refuse the scene as a whole.
TEST_F(SceneDescriptionTest, SceneWithErrorsReportsEachAndLeavesTheCurrentSceneAlone) {
  WriteScene("Good", R"({"name": "Good", "children": [{"name": "Keeper"}]})");
  // The indices in the expected pointers count from 0: "Foo" is the second component of the first
  // child, hence /children/0/components/1. Object A exists but has no child called Missing, so the
  // reference has a valid start and a dangling end.
  WriteScene("Bad", R"({"name": "Bad", "children": [
      {"name": "A", "components": [{"type": "SdGreeter", "label": "a"}, {"type": "Foo"}]},
      {"name": "B", "components": [{"type": "SdGreeter", "colour": 3, "friendObject": {"ref": "A/Missing"}}]}
    ]})");
  // Loaded first so that there is a current scene, with Keeper in it, which the failed load could
  // damage.
  ASSERT_TRUE(world.LoadScene("Good"));
  LogCapture log;
  EXPECT_FALSE(world.LoadScene("Bad"));
  const std::string file = folder_ + "/Bad.json: ";
  EXPECT_TRUE(log.Contains(LogType::Error,
                           file + "/children/0/components/1/type: unknown component type 'Foo'"));
  EXPECT_TRUE(
      log.Contains(LogType::Error,
                   file + "/children/1/components/0/colour: unknown field 'colour' of SdGreeter"));
  EXPECT_TRUE(log.Contains(LogType::Error, file + "/children/1/components/0/friendObject/ref: "
                                                  "dangling reference: no object at 'A/Missing'"));
  EXPECT_EQ(world.stage().activeScene().name, "Good");
  EXPECT_NE(SceneObject::Find("Keeper"), nullptr);
  EXPECT_EQ(SceneObject::Find("A"), nullptr);
  EXPECT_TRUE(g_events.empty());  // the bad scene's objects never woke
}

TEST_F(SceneDescriptionTest, SyntaxErrorNamesTheFileAndLine) {
  WriteScene("Broken", "{\n  \"name\": \"X\",\n  \"children\": [}\n");
  LogCapture log;
  EXPECT_FALSE(SceneDescription::ParseFile(folder_ + "/Broken.json"));
  EXPECT_TRUE(log.Contains(LogType::Error, folder_ + "/Broken.json: JSON syntax error at line 3"));
}

// Left refers forward to Right, and Right refers back to the nested Hand, so binding cannot depend
// on the order in which objects are built.
TEST_F(SceneDescriptionTest, HooksRunInTreeOrderOnlyOnceTheSceneIsCurrentWithReferencesBound) {
  json doc = R"({"name": "Pair", "children": [
      {"name": "Left", "components": [{"type": "SdGreeter", "label": "left", "friendObject": {"ref": "Right"}}],
       "children": [{"name": "Hand", "components": [{"type": "SdGreeter", "label": "hand"}]}]},
      {"name": "Right", "components": [{"type": "SdGreeter", "label": "right", "friendObject": {"ref": "Left/Hand"}}]},
      {"name": "Off", "active": false, "components": [{"type": "SdGreeter", "label": "off"}]}
    ]})"_json;
  std::unique_ptr<Scene> scene = SceneDescription::BuildScene(doc, "pair.json");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name, "Pair");
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(SceneObject::Find("Left"), nullptr);  // detached: not findable yet
  world.stage().ReplaceActiveScene(std::move(scene));
  // A parent wakes before its child, and the child before the parent's next sibling. Hand has no
  // reference, and Off is missing because an inactive object does not wake.
  EXPECT_EQ(g_events, (std::vector<std::string>{"left+friend", "hand-friend", "right+friend"}));
  SceneObject* hand = SceneObject::Find("Left/Hand");
  ASSERT_NE(hand, nullptr);
  // Compares the object itself, not just its name, to show that the path led to the Hand under
  // Left.
  EXPECT_EQ(SceneObject::Find("Right")->GetComponent<Greeter>()->friendObject.get(), hand);
}

TEST_F(SceneDescriptionTest, ObjectKeysAndTransformLoadAndWriteBack) {
  json node = R"({"name": "Box", "tag": "Player", "layer": 3, "active": false,
                  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
                  "children": [{"name": "Lid"}]})"_json;
  // BuildTree needs a scene to put the objects in; a detached one keeps them out of the active
  // scene.
  Scene scratch("scratch", Scene::Kind::Detached);
  SceneObject* box = SceneDescription::BuildTree(node, scratch, "box.json");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag, "Player");
  EXPECT_EQ(box->layer, 3);
  EXPECT_FALSE(box->activeSelf());
  // Lid is active itself, as the write-back below shows, but its inactive parent makes it inactive
  // in the hierarchy.
  EXPECT_FALSE(box->children()[0]->activeInHierarchy());
  EXPECT_NEAR(box->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(box->transform().localScale(), Vector3(2, 2, 2));
  // Lid gave only a name, so its entry here spells out the defaults the writer adds: tag
  // "Untagged", layer 0, active and an identity transform. Neither object gets a "components" key,
  // and JsonNear would reject an extra one.
  json expected = R"({"name": "Box", "tag": "Player", "layer": 3, "active": false,
                      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
                      "children": [{"name": "Lid", "tag": "Untagged", "layer": 0, "active": true,
                                    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}}]})"_json;
  EXPECT_TRUE(test::JsonNear(SceneDescription::ToJson(*box), expected));
}

struct StructureCase {
  const char* doc;
  const char* error;
};

TEST_F(SceneDescriptionTest, MalformedStructureIsReportedAtItsPointer) {
  // Each document holds a single mistake. "Slot" is a registered type, but as a record and not a
  // component, so it is still unknown as a component type. A mistake in the root itself has no
  // pointer, only the source name.
  const StructureCase cases[] = {
      {R"({"children": [{"layer": 40}]})", "s.json: /children/0/layer: layer 40 is outside 0..31"},
      {R"({"children": [{"colour": 1}]})", "s.json: /children/0/colour: unknown key 'colour'"},
      {R"({"children": [{"transform": {"position": [1, 2]}}]})",
       "s.json: /children/0/transform/position: expected an array of 3 numbers, got 2"},
      {R"({"children": [{"components": [{"value": 1}]}]})",
       "s.json: /children/0/components/0: a component needs a \"type\""},
      {R"({"children": [{"children": [{"components": [{"type": "Slot"}]}]}]})",
       "s.json: /children/0/children/0/components/0/type: unknown component type 'Slot'"},
      {R"({"components": []})", "s.json: /components: a scene has no components"},
      {R"({"children": {}})", "s.json: /children: expected an array of objects, got an object"},
      {R"([])", "s.json: expected a scene object, got an array"},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.doc);
    LogCapture log;
    EXPECT_EQ(SceneDescription::BuildScene(json::parse(c.doc), "s.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    // Exactly one error, so a mistake must not set off follow-on reports.
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
}

TEST_F(SceneDescriptionTest, SceneIsNamedAfterTheFileWithoutAName) {
  // The name comes from the source path without its folder and extension. An empty object is also
  // a valid scene.
  auto scene = SceneDescription::BuildScene(json::object(), "scenes/Meadow.json");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name, "Meadow");
}

}  // namespace
