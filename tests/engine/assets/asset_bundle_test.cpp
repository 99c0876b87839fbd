/*
 * Builds zip packages in memory and checks how AssetBundle opens them, hands out their assets and
 * refuses bad ones. A package holds a manifest that maps asset names to a type and a file; assets
 * are then asked for by name and type, directly or through an awaited request. The fixture
 * registers the component types first, because the JSON in the package names them. The size limits
 * are shared by all bundles, so the test that changes them has to put them back.
 */
#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/support/zip_builder.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// Has one field that refers to another asset and one plain number, so a loaded scene shows both
// kinds being filled in.
class Tinted : public Behaviour {
 public:
  std::shared_ptr<DataAsset> palette;
  int shade = 0;
};

// Carries the data of the Palette asset; the tests read it through DataAsset::Get and never place
// it on a scene object themselves.
class PaletteRecord : public Component {
 public:
  std::string colour;
};

using test_support::MakeZip;

// Palette is listed after the scene that refers to it, so a reference must not depend on the order
// of the entries.
const char* kManifest = R"({"assets": [
  {"name": "Scene01", "type": "Template", "path": "scenes/scene01.json"},
  {"name": "Palette", "type": "DataAsset", "path": "palette.json"},
  {"name": "Notes", "type": "TextAsset", "path": "notes.txt"}]})";

const char* kScene = R"({"name": "Scene01", "components": [
  {"type": "Tinted", "palette": {"asset": "Palette"}, "shade": 3}],
  "children": [{"name": "Prop"}]})";

const char* kPalette =
    R"({"name": "Palette", "components": [{"type": "PaletteRecord", "colour": "teal"}]})";

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test on the same global registry, so registering these types again has to
    // be allowed.
    TypeRegistry::Global()
        .Component<Tinted, Behaviour>("Tinted")
        .Field("palette", &Tinted::palette)
        .Field("shade", &Tinted::shade);
    TypeRegistry::Global()
        .Component<PaletteRecord>("PaletteRecord")
        .Field("colour", &PaletteRecord::colour);
  }
  std::vector<uint8_t> GoodPackage() {
    return MakeZip({{"manifest.json", kManifest},
                    {"scenes/scene01.json", kScene},
                    {"palette.json", kPalette},
                    {"notes.txt", "hello"}});
  }
  World world;
};

TEST_F(AssetBundleTest, LoadsAssetsInManifestOrderAndResolvesPackageReferences) {
  auto bundle = AssetBundle::LoadFromMemory(GoodPackage(), "episode");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Scene01", "Palette", "Notes"}));

  auto scene = bundle->LoadAsset<Template>("Scene01");
  ASSERT_TRUE(scene);
  EXPECT_EQ(bundle->LoadAsset<Template>("Scene01"), scene) << "a second load shares the asset";
  SceneObject* copy = Instantiate(scene);
  ASSERT_NE(copy, nullptr);
  Tinted* tinted = copy->GetComponent<Tinted>();
  ASSERT_NE(tinted, nullptr);
  EXPECT_EQ(tinted->shade, 3);
  ASSERT_TRUE(tinted->palette);
  EXPECT_EQ(tinted->palette->Get<PaletteRecord>()->colour, "teal");
  // The reference inside the scene and a direct load lead to the same object, not to two equal
  // copies.
  EXPECT_EQ(tinted->palette, bundle->LoadAsset<DataAsset>("Palette"));
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Notes")->text(), "hello");
}

TEST_F(AssetBundleTest, WrongKindAndMissingNamesAreErrors) {
  auto bundle = AssetBundle::LoadFromMemory(GoodPackage());
  ASSERT_TRUE(bundle);
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<DataAsset>("Scene01"));
  EXPECT_FALSE(bundle->LoadAsset<Template>("Nothing"));
  // Each failed load logs one error: the first name exists but is a Template, the second is not in
  // the manifest.
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

// Each package is broken in one way, and the expected text tells the refusals apart, so a package
// turned down for a different reason fails the test.
TEST_F(AssetBundleTest, BadPackagesAreRefusedWithAnError) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"not a zip", {'n', 'o', 'p', 'e'}, "not a readable archive"},
      {"no manifest", MakeZip({{"a.json", "{}"}}), "no manifest.json"},
      {"manifest names a missing file",
       MakeZip({{"manifest.json",
                 R"({"assets": [{"name": "A", "type": "Template", "path": "gone.json"}]})"}}),
       "has no file gone.json"},
      {"entry leaves the package",
       MakeZip({{"manifest.json",
                 R"({"assets": [{"name": "A", "type": "TextAsset", "path": "../a.txt"}]})"},
                {"a.txt", "x"}}),
       "refused a path"},
      {"unknown type",
       MakeZip(
           {{"manifest.json", R"({"assets": [{"name": "A", "type": "Script", "path": "a.txt"}]})"},
            {"a.txt", "x"}}),
       "unknown asset type 'Script'"},
      {"bad JSON", MakeZip({{"manifest.json", "{"}}), "not valid JSON"},
  };
  for (auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, "bad")) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Error, c.expected)) << c.name;
  }
  // A file that does not exist gives null and an error, just like bad contents.
  LogCapture log;
  EXPECT_FALSE(AssetBundle::LoadFromFile(world.dataDir() + "/missing.bundle"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Could not load the package"));
}

// The sizes come from the archive: a claim past the limits is refused before anything is
// inflated (a 4 GiB claim made a 4 GiB allocation), and an entry is never inflated past
// its own claim.
TEST_F(AssetBundleTest, EntriesAreHeldToTheLimitsAndToTheSizesTheyDeclare) {
  const std::string manifest =
      R"({"assets": [{"name": "Notes", "type": "TextAsset", "path": "n.txt"}]})";
  auto zip = MakeZip({{"manifest.json", manifest}, {"n.txt", std::string(4000, 'a')}});
  const std::string text(zip.begin(), zip.end());
  // 600 << 10 is 614400 bytes. One such entry fits in 1 MiB (1048576), but two make 1228800, so
  // only their sum breaks the limit.
  const std::string half(600 << 10, 'b');
  auto big = MakeZip({{"manifest.json", manifest}, {"n.txt", half}, {"m.txt", half}});
  // Kept so that the limits can be restored after the cases; they are static and would otherwise
  // carry over into other tests.
  const auto defaults = AssetBundle::Limits();
  struct Case {
    const char* name;
    std::string bytes;
    AssetBundle::InflateLimits limits;
    bool opens;
    const char* log;
  };
  // The three cases fail at different points. The first and third are refused on opening, from the
  // declared sizes alone. The second opens, since a claim of 5 bytes is within the limits, and
  // only fails once the 4000 bytes behind it are inflated.
  const Case cases[] = {
      {"an entry claims 4 GiB", test_support::WithDeclaredSize(text, "n.txt", 0xFFFFFFFEu),
       defaults, false, "its entry n.txt declares 4294967294 bytes"},
      {"an entry inflates past its claim", test_support::WithDeclaredSize(text, "n.txt", 5),
       defaults, true, "inflates to more than the 5 bytes it declares"},
      {"the entries together pass the package limit",
       std::string(big.begin(), big.end()),
       {1 << 20, 1 << 20},
       false,
       "more than the 1048576 bytes a package may hold"},
  };
  // The checks in this loop are EXPECTs, which let it run on to the reset of the limits; an ASSERT
  // would leave the test early and skip it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetBundle::SetLimits(c.limits);
    LogCapture log;
    auto bundle = AssetBundle::LoadFromMemory(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(bundle != nullptr, c.opens);
    if (bundle) {
      EXPECT_FALSE(bundle->LoadAsset<TextAsset>("Notes"));
      // CheckEntries finds the false size too, not just the load of that asset.
      EXPECT_FALSE(bundle->CheckEntries());
    }
    EXPECT_TRUE(log.Contains(LogType::Error, c.log));
  }
  AssetBundle::SetLimits(defaults);
  // The same archive with its true sizes opens and loads under the default limits, so the refusals
  // above come from the changed sizes or limits.
  auto fine = AssetBundle::LoadFromMemory(zip);
  ASSERT_TRUE(fine);
  EXPECT_TRUE(fine->CheckEntries());
  EXPECT_EQ(fine->LoadAsset<TextAsset>("Notes")->text(), std::string(4000, 'a'));
}

TEST_F(AssetBundleTest, LoadsFromAFile) {
  std::string path = world.dataDir() + "/episode.bundle";
  auto bytes = GoodPackage();
  ASSERT_TRUE(Files::WriteBytes(path, bytes));
  auto bundle = AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->Contains("Palette"));
}

// Loads the scene inside a routine, with the bundle set by the test before the routine starts.
class AsyncLoader : public Behaviour {
 public:
  std::shared_ptr<AssetBundle> bundle;
  std::shared_ptr<Template> loaded;
  bool finished = false;
  Routine Load() {
    auto request = bundle->LoadAssetAsync<Template>("Scene01");
    // The routine is suspended here until the request is done, so Get is not called on an
    // unfinished load. finished is set last: whoever sees it true can also read loaded.
    co_await request;
    loaded = request->Get<Template>();
    finished = true;
  }
};

TEST_F(AssetBundleTest, AsyncLoadIsAwaitedByARoutine) {
  auto* loader = world.CreateWith<AsyncLoader>("loader");
  loader->bundle = AssetBundle::LoadFromMemory(GoodPackage());
  loader->StartRoutine(loader->Load());
  // The condition sleeps 1 ms each time it is asked. Simulated frames can pass much faster than
  // real time, and without the pause the limit of 5000 could be used up before the load is done.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return loader->finished;
      },
      5000));
  ASSERT_TRUE(loader->loaded);
  // The awaited load and the direct one share a single asset.
  EXPECT_EQ(loader->loaded, loader->bundle->LoadAsset<Template>("Scene01"));
}

// After Unload the bundle gives out nothing more, but the copy made earlier still works: its
// palette field is a shared_ptr and keeps that asset alive by itself.
TEST_F(AssetBundleTest, UnloadKeepsWhatInstancesHold) {
  auto bundle = AssetBundle::LoadFromMemory(GoodPackage());
  SceneObject* copy = Instantiate(bundle->LoadAsset<Template>("Scene01"));
  bundle->Unload(true);
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<Template>("Scene01"));
  EXPECT_TRUE(log.Contains(LogType::Error, "has been unloaded"));
  EXPECT_EQ(copy->GetComponent<Tinted>()->palette->Get<PaletteRecord>()->colour, "teal");
}

}  // namespace
