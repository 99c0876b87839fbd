/*
 * Checks how SpriteDatabaseComponent fills a SpriteDatabase from one of two sources: configuration
 * text with a list of textures, or a package folder named by dbAssetBundleName. Tests set the
 * fields first and then trigger LoadDatabase directly, by broadcast, or by raising refreshDatabase
 * before a world step. A load that fails still leaves a database object, empty or partly filled.
 * Image bytes of packages live in the static FastTexture2D store, and the ownership test follows
 * how long they stay there as databases are replaced and renderers destroyed.
 */
#include "toolkit/sprites/sprite_database_component.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "sprite_test_support.h"
#include "toolkit/sprites/register_sprite_types.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::Color32;
using engine::LogType;
using Tollivar::IO::FileSystemPlugin;

// The only frame points at h2, the last handle, so the strip shows whichever texture is bound
// third.
const char* kThreeHandles = R"(<r>
  <TextureHandle name="h0" /><TextureHandle name="h1" /><TextureHandle name="h2" />
  <SpriteStrip name="s" frameTime="1" pivotX="0" pivotY="0" centerOrigin="false">
    <Rectangle textureHandle="h2" x="0" y="0" width="1" height="1" trimX="0" trimY="0"
               trimWidth="1" trimHeight="1" />
  </SpriteStrip>
</r>)";

// There are no handles here: the frame finds its picture through spriteAssetName, and "ball/0.png"
// equals the folder "ball" plus the file "0.png" that WritePackage packs.
const char* kPackageStrips = R"(<r>
  <SpriteStrip name="Ball" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle x="0" y="0" width="4" height="2" trimX="0" trimY="0" trimWidth="4"
               trimHeight="2" spriteAssetName="ball/0.png" />
  </SpriteStrip>
</r>)";

std::shared_ptr<engine::Texture> Named(const std::string& name) {
  auto texture = std::make_shared<engine::Texture>(1, 1);
  texture->name = name;
  return texture;
}

class SpriteDatabaseComponentTest : public ::testing::Test {
 protected:
  // The base path and the type registry are global state. world is a member, so it already exists
  // when this body asks for its data directory.
  SpriteDatabaseComponentTest() {
    FileSystemPlugin::SetBasePath(world.dataDir());
    RegisterSpriteTypes(engine::TypeRegistry::Global());
  }
  ~SpriteDatabaseComponentTest() override {
    // Undoes the static state before the members go: this body runs while world is still alive.
    FileSystemPlugin::SetBasePath("");
    sprite_test::ClearBlobStore();
  }

  SpriteDatabaseComponent* MakeConfigured(const std::string& xml,
                                          std::vector<std::shared_ptr<engine::Texture>> textures) {
    return sprite_test::ConfiguredDatabase(world, "db", xml, std::move(textures));
  }

  // A key may contain slashes: "Episode1/Scene01" becomes two nested folders below Bundles.
  std::string PackageFolder(const std::string& key) { return world.dataDir() + "/Bundles/" + key; }
  void WritePackage(const std::string& folder) {
    sprite_test::WriteText(folder + "/database.xml", kPackageStrips);
    sprite_test::WritePackage(folder,
                              {{"ball", "0.png", sprite_test::Png(4, 2, Color32(9, 9, 9, 255))}});
  }

  engine::testing::World world;
  engine::LogCapture log;
};

TEST_F(SpriteDatabaseComponentTest, TexturesBindToHandlesInTheOrderOfTheNumbersInTheirNames) {
  auto t10 = Named("textureImage10");
  auto t2 = Named("textureImage2");
  auto t1 = Named("textureImage1");
  // Given as 10, 2, 1 and bound as 1, 2, 10. Sorting the names as text would give 1, 10, 2 and put
  // t10 on h1.
  SpriteDatabaseComponent* component = MakeConfigured(kThreeHandles, {t10, t2, t1});
  component->LoadDatabase();
  auto db = component->SpriteDatabase();
  ASSERT_TRUE(db);
  EXPECT_EQ(db->GetTextureHandle("h0")->texture, t1);
  EXPECT_EQ(db->GetTextureHandle("h1")->texture, t2);
  EXPECT_EQ(db->GetTextureHandle("h2")->texture, t10);
  EXPECT_EQ(db->GetSpriteStrip("s")->Rectangles[0].ToTexture(), t10);
  EXPECT_TRUE(log.Contains("Sprite Database Configuration refreshed [db]"));
}

TEST_F(SpriteDatabaseComponentTest, BadTextureListsGiveAnEmptyDatabase) {
  {
    // The missing entry is dropped first, so the count no longer matches.
    SpriteDatabaseComponent* component =
        MakeConfigured(kThreeHandles, {Named("textureImage0"), nullptr, Named("textureImage1")});
    // Three handles face the two textures left after the null is dropped; the mismatch is logged
    // and nothing is thrown.
    component->LoadDatabase();
    EXPECT_TRUE(log.Contains(LogType::Error, "Provided texture number is different"));
    ASSERT_TRUE(component->SpriteDatabase());
    EXPECT_TRUE(component->SpriteDatabase()->SpriteStrips().empty());
  }
  {
    SpriteDatabaseComponent* component = MakeConfigured(
        kThreeHandles, {Named("textureImage0"), Named("atlas"), Named("textureImage1")});
    // "atlas" has no number to sort by, so this case throws, but the component still holds an
    // empty database afterwards.
    EXPECT_THROW(component->LoadDatabase(), std::invalid_argument);
    ASSERT_TRUE(component->SpriteDatabase());
    EXPECT_TRUE(component->SpriteDatabase()->SpriteStrips().empty());
  }
  {
    auto* component = world.CreateWith<SpriteDatabaseComponent>("bare");
    // With neither source set there is no database object at all, unlike the two failures above,
    // and the log gets a warning instead of an error.
    EXPECT_FALSE(component->SpriteDatabase());
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "No configuration provided for SpriteDatabaseComponent [bare]"));
  }
}

TEST_F(SpriteDatabaseComponentTest, LoadsAPackageFromTheCacheOrTheStreamingFolder) {
  WritePackage(PackageFolder("Episode1/Scene01"));
  auto* component = world.CreateWith<SpriteDatabaseComponent>("db");
  component->dbAssetBundleName = "Episode1/Scene01";
  // The bundle name is set only after the component was created, so the load has to be asked for
  // explicitly.
  component->LoadDatabase();
  auto db = component->SpriteDatabase();
  ASSERT_TRUE(db);
  EXPECT_EQ(db->bundleName, "Episode1/Scene01");
  EXPECT_EQ(db->basePath, PackageFolder("Episode1/Scene01"));
  ASSERT_TRUE(db->GetSpriteStrip("ball"));
  ASSERT_TRUE(db->GetImageBlob());
  EXPECT_TRUE(FastTexture2D::GetBlob(db->GetImageBlob()->BlobIndex));

  std::string streaming = world.dataDir() + "/streaming";
  engine::Paths::SetStreamingAssetsPath(streaming);
  WritePackage(streaming + "/Packed");
  // The same component is pointed at a package that exists only under the streaming path. With
  // isStreamingAsset set, the key is joined straight to that path, without the Bundles folder.
  component->dbAssetBundleName = "Packed";
  component->isStreamingAsset = true;
  component->LoadDatabase();
  ASSERT_TRUE(component->SpriteDatabase());
  EXPECT_EQ(component->SpriteDatabase()->basePath, streaming + "/Packed");
  EXPECT_TRUE(component->SpriteDatabase()->GetSpriteStrip("ball"));
}

TEST_F(SpriteDatabaseComponentTest, AMissingOrRefusedPackageGivesAnEmptyDatabase) {
  auto* component = world.CreateWith<SpriteDatabaseComponent>("db");
  component->dbAssetBundleName = "Nowhere";
  component->LoadDatabase();
  ASSERT_TRUE(component->SpriteDatabase());
  EXPECT_TRUE(component->SpriteDatabase()->SpriteStrips().empty());
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "No configuration found in bundle Nowhere for SpriteDatabaseComponent "
                           "[db]. Path: " +
                               PackageFolder("Nowhere") + "/database.xml"));
  // Three ways out of the Bundles folder: climbing first, even though the path then leads back in;
  // an absolute path; and a/../../b, which goes down one level and up two.
  for (const char* key : {"../Bundles/x", "/tmp/x", "a/../../b"}) {
    SCOPED_TRACE(key);
    log.Clear();
    component->dbAssetBundleName = key;
    component->LoadDatabase();
    ASSERT_TRUE(component->SpriteDatabase());
    EXPECT_TRUE(component->SpriteDatabase()->SpriteStrips().empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "Refused"));
  }
}

TEST_F(SpriteDatabaseComponentTest, RefreshReloadsOnceAndClearsTheFlag) {
  WritePackage(PackageFolder("P"));
  auto* component = world.CreateWith<SpriteDatabaseComponent>("db");
  component->dbAssetBundleName = "P";
  component->LoadDatabase();
  auto first = component->SpriteDatabase();
  component->refreshDatabase = true;
  // Cleared after the first load, so the lines counted below come from the reload alone.
  log.Clear();
  world.Step();
  EXPECT_FALSE(component->refreshDatabase);
  EXPECT_NE(component->SpriteDatabase(), first);
  EXPECT_EQ(log.Count(LogType::Log) > 0, true);
  // Contains could not tell one load from two, so the matching lines are counted.
  int loads = 0;
  for (const engine::LogLine& line : log.Lines())
    if (line.message == "Loading database from assetBundle") ++loads;
  EXPECT_EQ(loads, 1);
  world.Step();
  // The log has not been cleared since the flag was raised, so this covers both steps: neither
  // fell back to the other source.
  EXPECT_FALSE(log.Contains("Loading database from configuration and textures"));
}

TEST_F(SpriteDatabaseComponentTest, TheLoadDatabaseBroadcastReachesComponentsBelowAnObject) {
  WritePackage(PackageFolder("P"));
  engine::SceneObject* root = world.Create("scene");
  // The component sits on a child, while the broadcast starts at the root, which does not have one
  // itself.
  auto* component = world.Create("db", &root->transform())->AddComponent<SpriteDatabaseComponent>();
  component->dbAssetBundleName = "P";
  EXPECT_FALSE(component->SpriteDatabase());
  engine::BroadcastMessage(*root, "LoadDatabase", engine::SendMessageOptions::RequireReceiver);
  ASSERT_TRUE(component->SpriteDatabase());
  EXPECT_TRUE(component->SpriteDatabase()->GetSpriteStrip("ball"));
}

TEST_F(SpriteDatabaseComponentTest, AReplacedDatabaseKeepsItsBlobOnlyWhileARendererUsesIt) {
  WritePackage(PackageFolder("P"));
  auto* component = world.CreateWith<SpriteDatabaseComponent>("db");
  component->dbAssetBundleName = "P";
  component->LoadDatabase();
  // Only the number is kept, because holding the database itself could prolong the life of its
  // blob and spoil the checks below.
  int firstBlob = component->SpriteDatabase()->GetImageBlob()->BlobIndex;

  auto* renderer = sprite_test::AddStripRenderer(world, "ball", "ball", component);
  // This step lets the renderer start and take the current database. It goes on using that one
  // after the component loads another.
  world.Step();
  ASSERT_TRUE(renderer->FrameTexture());

  component->LoadDatabase();
  int secondBlob = component->SpriteDatabase()->GetImageBlob()->BlobIndex;
  EXPECT_TRUE(FastTexture2D::GetBlob(firstBlob));  // the started renderer still draws from it
  EXPECT_EQ(renderer->Database()->GetImageBlob()->BlobIndex, firstBlob);

  // The renderer was the last user of the first database, so destroying it releases that blob at
  // once, with no world step in between.
  engine::DestroyImmediate(&renderer->sceneObject());
  EXPECT_FALSE(FastTexture2D::GetBlob(firstBlob));
  component->LoadDatabase();
  EXPECT_FALSE(FastTexture2D::GetBlob(secondBlob));  // nobody else held it
  // The component still owns the third database; destroying it empties the store.
  engine::DestroyImmediate(&component->sceneObject());
  EXPECT_TRUE(FastTexture2D::blobContent.empty());
}

TEST_F(SpriteDatabaseComponentTest, AMalformedPackageIndexLeavesTheStripsWithoutBlob) {
  std::string folder = PackageFolder("P");
  WritePackage(folder);
  // Must come after WritePackage, whose valid index it overwrites. The row lacks its start, folder
  // and file name.
  sprite_test::WriteText(folder + "/metadata.xml", "<r><SpriteBundleInfo size=\"1\" /></r>");
  auto* component = world.CreateWith<SpriteDatabaseComponent>("db");
  component->dbAssetBundleName = "P";
  // The exception leaves LoadDatabase, but the strips from database.xml were read by then and stay
  // usable without a blob. The "refreshed" line is never reached.
  EXPECT_THROW(component->LoadDatabase(), SpriteBlobIndexError);
  ASSERT_TRUE(component->SpriteDatabase());
  EXPECT_TRUE(component->SpriteDatabase()->GetSpriteStrip("ball"));
  EXPECT_FALSE(component->SpriteDatabase()->GetImageBlob());
  EXPECT_TRUE(FastTexture2D::blobContent.empty());
  EXPECT_FALSE(log.Contains("Sprite Database Configuration refreshed"));
}

}  // namespace
