// The faulty packages the builder writes on request, each through the loader that meets it
// in the app: an error log, never a crash or a read past the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/texture_loaders.h"
#include "engine/audio/audio_loaders.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_blob.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_database_component.h"

namespace fs = std::filesystem;
using demo_content::ContentBuilder;
using demo_content::PackageRecipe;
using engine::Files;
using engine::LogCapture;
using engine::LogType;

namespace {

const std::string kSources = fs::path(ZIBBO_SOURCE_ROOT) / "demo_content";

// Builds each faulty package from its recipe into the world's data folder, so the sources stay
// untouched. The package manager and the plugin's base path are static, which is why both are
// reset before and after each test.
class BadContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    auto all = ContentBuilder::ReadRecipes(kSources);
    ASSERT_TRUE(all);
    recipes = std::move(*all);
  }
  void TearDown() override {
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }
  // The reference points into recipes, which is filled once in SetUp and not changed later. An
  // unknown key throws, which GoogleTest reports as a failure of the running test.
  const PackageRecipe& Recipe(const std::string& key) {
    for (const PackageRecipe& r : recipes)
      if (r.key == key) return r;
    throw std::runtime_error("no recipe " + key);
  }
  std::string Served(const std::string& key) {
    const PackageRecipe& recipe = Recipe(key);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(ContentBuilder::BuildPackage(recipe, world.dataDir() + "/server"));
    return world.dataDir() + "/server/" + recipe.fileName;
  }
  // The sprite stream unpacked into the package cache, as a download leaves it.
  bool Install(const std::string& key) {
    BundlesManager& m = BundlesManager::Instance();
    m.PopulateCrcCache(key + " " + Recipe(key).fileName + " 1\n");
    // Set before the unpacking, so a test can look into the folder even when Install returns
    // false.
    folder = *BundlesManager::PackageFolder(key);
    return Files::WriteBytes(folder + "/bundle.zip", *Files::ReadBytes(Served(key))) &&
           m.UnpackZippedBundle(key);
  }
  // A database component loading the package, as a package scene creates it.
  SpriteDatabaseComponent* LoadComponent(const std::string& key) {
    engine::SceneObject* object = world.Create("Database");
    // Inactive until the package name is set, so the component does not start with an empty name.
    object->SetActive(false);
    auto* component = object->AddComponent<SpriteDatabaseComponent>();
    component->dbAssetBundleName = key;
    object->SetActive(true);
    return component;
  }

  engine::testing::World world;
  std::vector<PackageRecipe> recipes;
  std::string folder;
};

TEST_F(BadContentTest, ATruncatedFrameGivesNoTextureAndTheOtherFramesStillLoad) {
  ASSERT_TRUE(Install("BrokenTruncatedFrame"));
  SpriteDatabaseComponent* component = LoadComponent("BrokenTruncatedFrame");
  auto database = component->SpriteDatabase();
  ASSERT_TRUE(database && database->GetImageBlob());
  auto strip = database->GetSpriteStrip("cut");
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->Count(), 2);
  // Takes the path a sprite takes at run time: the frame's asset name becomes a texture path, and
  // the blob supplies the bytes for it.
  auto texture = [&](int frame) {
    return FastTexture2D::CreateFastTexture2D(
        database->GetTexturePath(*strip->Rectangles[frame].SpriteAssetName),
        database->GetImageBlob().get(), 64, 64);
  };
  LogCapture log;
  auto good = texture(0);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->width(), 64);
  // No error so far, so the ones counted after the next call belong to the cut frame.
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_FALSE(texture(1));
  EXPECT_GE(log.Count(LogType::Error), 1);
  EXPECT_TRUE(texture(0)) << "a bad frame does not stop the next one";
}

TEST_F(BadContentTest, AnIndexRowPastTheBlobIsRefusedByTheUnpackingAndTheBlob) {
  LogCapture log;
  EXPECT_FALSE(Install("BrokenMetadataPastEnd"));
  EXPECT_TRUE(log.Contains(LogType::Error, "outside data.dat"));
  EXPECT_FALSE(Files::Exists(folder + "/info.txt"));
  EXPECT_FALSE(Files::Exists(folder + "/database.xml")) << "nothing half unpacked is left";

  // The same files placed by hand (a packed folder): the blob refuses that one range.
  const std::string loose = world.dataDir() + "/loose/BrokenMetadataPastEnd";
  ASSERT_TRUE(ContentBuilder::WriteSpriteStreamFolder(Recipe("BrokenMetadataPastEnd"), loose));
  SpriteBlob blob(loose);
  // Starting at -1 shows that the successful call writes both values.
  int offset = -1, length = -1;
  log.Clear();
  EXPECT_TRUE(blob.GetImageInfo(loose + "/Long/Long_01.png", offset, length));
  EXPECT_EQ(offset, 0);
  EXPECT_GT(length, 0);
  // The length still holds the first frame's positive value here, so reading 0 afterwards proves
  // that a refused call clears it instead of leaving a stale range.
  EXPECT_FALSE(blob.GetImageInfo(loose + "/Long/Long_02.png", offset, length));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(blob.GetImageBytes(loose + "/Long/Long_02.png").empty());
  EXPECT_GE(log.Count(LogType::Error), 1);
}

TEST_F(BadContentTest, ADatabaseWithMissingAttributesKeepsTheStripsBeforeTheFault) {
  {
    // The unpacking refuses this package, so the reader would never see the fault through Install.
    // The call still sets folder, which the rest of the test fills by hand.
    LogCapture log;
    EXPECT_FALSE(Install("BrokenDatabase")) << "the unpacking reads the configuration too";
    EXPECT_TRUE(log.Contains(LogType::Error, "database.xml: "));
  }
  // The same files placed by hand (a packed folder) reach the reader.
  ASSERT_TRUE(ContentBuilder::WriteSpriteStreamFolder(Recipe("BrokenDatabase"), folder));
  const std::string text = *Files::ReadText(folder + "/database.xml");
  SpriteDatabase database;
  // Loading is not all or nothing: strips read before the exception stay in the database, so
  // "whole" is found while the faulty "sizeless" is not.
  EXPECT_THROW(database.LoadFromAssetBundle(folder, text, "BrokenDatabase"),
               SpriteDatabaseFormatError);
  EXPECT_TRUE(database.GetSpriteStrip("whole"));
  EXPECT_FALSE(database.GetSpriteStrip("sizeless"));

  // In a scene the fault is logged at the component and the frame goes on.
  LogCapture log;
  // Here the exception must not reach the test: it is logged with the type Exception, and its text
  // names the missing attribute.
  LoadComponent("BrokenDatabase");
  world.Step(2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "\"width\""));
}

TEST_F(BadContentTest, APackageWhoseManifestNamesAMissingFileDoesNotLoad) {
  engine::RegisterAudioLoaders();
  LogCapture log;
  // A file missing from the manifest refuses the whole bundle at loading, before an asset is asked
  // for.
  EXPECT_FALSE(engine::AssetBundle::LoadFromFile(Served("BrokenManifest")));
  EXPECT_TRUE(log.Contains(LogType::Error, "missing.txt"));
}

TEST_F(BadContentTest, ATruncatedTextureInAPackageLoadsAsNothing) {
  engine::RegisterTextureLoaders();
  // In contrast to a bad manifest, a cut texture does not stop the bundle from loading. The damage
  // shows only when the asset itself is requested, which gives nothing and logs an error.
  auto bundle = engine::AssetBundle::LoadFromFile(Served("BrokenTexture"));
  ASSERT_TRUE(bundle);
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<engine::Texture>("Cut"));
  EXPECT_GE(log.Count(LogType::Error), 1);
}

}  // namespace
