/*
 * Checks what the resource folder hands out for a path without an extension, and what it logs when
 * it hands out nothing. The fixture points Paths at a folder inside the test world's data
 * directory. Each test writes the files it needs there, loads them through Resources and looks at
 * the result, often together with a captured log. A plain miss is silent, while a refused path or
 * broken content logs an error. Other tests cover how long a loaded asset lives and how its
 * objects stay apart from the scene.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/engine/core/test_types.h"

using namespace engine;
using engine::test::KindsProbe;
using engine::test::Marker;
using World = engine::testing::World;

namespace {

class Waker : public Behaviour {
 public:
  // Static, so the count is shared by all instances and outlives a test. SetUp puts it back to
  // zero.
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Components in the JSON are looked up by registered name, so the types have to be known
    // before a test loads anything.
    test::RegisterTestTypes();
    TypeRegistry::Global().Component<Waker, Behaviour>("AsWaker");
    Waker::awakes = 0;
    root_ = world.dataDir() + "/resources";
    Paths::SetResourcesPath(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    // A failed assertion leaves only this helper. The calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(Files::WriteText(root_ + "/" + relative, text));
  }

  World world;
  std::string root_;
};

TEST_F(ResourcesTest, MissingResourceIsNullWithoutALog) {
  LogCapture log;
  EXPECT_EQ(Resources::Load<Template>("UI/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<DataAsset>("Nothing"), nullptr);
  EXPECT_FALSE(Resources::LoadText("Nothing"));
  EXPECT_FALSE(Resources::LoadBytes("Nothing"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  // The file exists, and "../resources/Inside" would lead back to it. The refusal therefore has to
  // come from the form of the path, not from a missing file.
  Write("Inside.json", R"({"name": "Inside"})");
  for (const char* path : {"../resources/Inside", "/etc/passwd", "UI//Inside", ""}) {
    SCOPED_TRACE(path);
    // A new capture for each path, so that one refusal cannot stand in for the next.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Template>(path), nullptr);
    EXPECT_FALSE(Resources::LoadText(path));
    EXPECT_TRUE(log.Contains(LogType::Error, "Refused a path"));
  }
}

TEST_F(ResourcesTest, AssetsAreSharedWhileHeldAndReleasedAfter) {
  Write("UI/Star.json", R"({"name": "Star"})");
  std::shared_ptr<Template> a = Resources::Load<Template>("UI/Star");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "UI/Star");
  EXPECT_EQ(Resources::Load<Template>("UI/Star"), a);
  std::weak_ptr<Template> weak = a;
  // `a` is the last owner here: the pointer returned by the second load was a temporary and is
  // already gone.
  a.reset();
  EXPECT_TRUE(weak.expired());  // the cache does not keep it alive
}

TEST_F(ResourcesTest, TextTriesExtensionsInOrder) {
  Write("Notes/A.json", "json");
  Write("Notes/A.txt", "txt");
  Write("Notes/B.bytes", "raw");
  // A.json and A.txt both exist and the .txt wins. B has only a .bytes file, which is still found
  // as text.
  EXPECT_EQ(Resources::LoadText("Notes/A"), "txt");
  EXPECT_EQ(Resources::LoadText("Notes/B"), "raw");
  auto bytes = Resources::LoadBytes("Notes/B");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "raw");
}

TEST_F(ResourcesTest, TextAssetsAreNamedByTheirLastPathPart) {
  Write("Config/Database.xml", "<SpriteDatabase/>");
  auto text = Resources::Load<TextAsset>("Config/Database");
  ASSERT_NE(text, nullptr);
  // Unlike a template, which keeps its whole path as its name ("UI/Star" above).
  EXPECT_EQ(text->name(), "Database");
  EXPECT_EQ(text->text(), "<SpriteDatabase/>");
  EXPECT_EQ(Resources::Load<TextAsset>("Config/Missing"), nullptr);
}

TEST_F(ResourcesTest, TemplateHoldsTheAssetsItNames) {
  Write("UI/Star.json", R"({"name": "Star"})");
  Write(
      "UI/Popup.json",
      R"({"name": "Popup", "components": [{"type": "KindsProbe", "piece": {"asset": "UI/Star"}}]})");
  std::shared_ptr<Template> popup = Resources::Load<Template>("UI/Popup");
  ASSERT_NE(popup, nullptr);
  SceneObject* copy = Instantiate(popup);
  ASSERT_NE(copy, nullptr);
  std::shared_ptr<Template> star = copy->GetComponent<KindsProbe>()->piece;
  ASSERT_NE(star, nullptr);
  // The field and a direct load give the same object, so the nested template was not loaded a
  // second time.
  EXPECT_EQ(star, Resources::Load<Template>("UI/Star"));
  // The copy is named after the root object "Star" in the JSON, not after the path "UI/Star".
  EXPECT_EQ(Instantiate(star)->name, "Star(Clone)");
}

// One fault sits in the root and one in a child. Loading goes on past the first, so a single
// attempt reports both, and the exact count shows that nothing is reported twice.
TEST_F(ResourcesTest, TemplateWithErrorsDoesNotLoadAndReportsEach) {
  Write("Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}],
      "children": [{"name": "Child", "components": [{"type": "KindsProbe", "object": {"ref": "Broken/Child"}}]}]})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Template>("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Broken.json: /components/0/type: unknown component type 'Nope'"));
  // Paths start below the root: the root's own name is not part of them.
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Broken.json: /children/0/components/0/object/ref: dangling reference"));
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(ResourcesTest, TemplateThatNamesItselfIsRefused) {
  // Loading this file asks for the same file before the first load is done, so the cycle has to be
  // noticed for the load to end.
  Write("Loop.json", R"({"components": [{"type": "KindsProbe", "piece": {"asset": "Loop"}}]})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Template>("Loop"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "'Loop' refers to itself"));
}

TEST_F(ResourcesTest, DataAssetObjectsStayOutOfTheScene) {
  // The one Marker that belongs to the scene. The search below must find it and neither of the two
  // inside the asset.
  world.Create("Visible")->AddComponent<Marker>();
  Write("Tables/Config.json",
        R"({"name": "Config", "components": [{"type": "Marker", "value": 3}, {"type": "AsWaker"}],
      "children": [{"name": "Row", "components": [{"type": "Marker", "value": 4}]}]})");
  std::shared_ptr<DataAsset> config = Resources::Load<DataAsset>("Tables/Config");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Get<Marker>()->value, 3);
  ASSERT_NE(config->Find("Row"), nullptr);
  EXPECT_EQ(config->Find("Row")->GetComponent<Marker>()->value, 4);
  EXPECT_EQ(config->Find(""), &config->Root());
  EXPECT_EQ(config->Find("Row/Nope"), nullptr);
  // Gives a wrongly attached Waker the chance to awake before the count is read.
  world.Step();
  EXPECT_EQ(Waker::awakes, 0);
  EXPECT_EQ(SceneObject::Find("Config"), nullptr);
  EXPECT_EQ(SceneObject::Find("Row"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 1u);

  // Taken while the asset is alive. A Ref does not own its object, so it turns false once the
  // asset is released.
  Ref<SceneObject> row(config->Find("Row"));
  config.reset();
  EXPECT_FALSE(row);  // gone with the asset
}

}  // namespace
