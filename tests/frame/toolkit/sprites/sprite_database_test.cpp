/*
 * Checks how SpriteDatabase turns strip XML into strips, frames and texture handles.
 * LoadFromConfig reads handles too and can bind supplied textures to them, while the package
 * loaders read strips alone and mark the database as streamed. Malformed text throws
 * SpriteDatabaseFormatError; textures that do not fit the handles are logged and stop the load.
 * The remaining tests cover picture paths below basePath, the static instance built from packed
 * resources, and a texture cache whose entries last as long as a requester uses them.
 */
#include "toolkit/sprites/sprite_database.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "sprite_test_support.h"
#include "tests/support/deep_text.h"

namespace {

using engine::LogType;
namespace Export = SpriteStripEditor::Data::Export;

// Gathers the variations the reader has to accept: elements with and without a namespace prefix,
// frames with and without a Rectangles wrapper, an attribute it has no use for, a boolean in
// capitals and a number with blanks around it.
const char* kTwoStrips = R"(<?xml version="1.0"?>
<x:Root xmlns:x="urn:any">
  <Textures>
    <TextureHandle name="page0" value="ignored" />
    <x:TextureHandle name="page1" />
  </Textures>
  <SpriteStrip name="Door_Open" frameTime="40" pivotX="3" pivotY="-4" centerOrigin="TRUE">
    <Rectangles>
      <Rectangle textureHandle="page0" x="10" y="0" width="50" height="100" trimX="1" trimY="2"
                 trimWidth="60" trimHeight="110" />
      <x:Rectangle textureHandle="page1" x=" 5 " y="1948" width="20" height="100" trimX="0"
                   trimY="0" trimWidth="20" trimHeight="100" spriteAssetName="door/0.png" />
    </Rectangles>
  </SpriteStrip>
  <SpriteStrip name="cat" frameTime="0" pivotX="0" pivotY="0" centerOrigin="false">
    <Rectangle x="0" y="0" width="1" height="1" trimX="0" trimY="0" trimWidth="1"
               trimHeight="1" />
  </SpriteStrip>
</x:Root>)";

TEST(SpriteDatabaseReaderTest, ReadsStripsFramesAndHandlesOfAConfiguration) {
  SpriteDatabase db;
  db.LoadFromConfig(kTwoStrips, nullptr);
  ASSERT_EQ(db.SpriteStrips().size(), 2u);
  ASSERT_EQ(db.GetTextureHandles().size(), 2u);
  // No texture list was passed, so the handles are not marked as supplied from outside.
  EXPECT_FALSE(db.GetTextureHandle("page0")->textureFromOutside);

  // Names are lower-cased both when stored and when looked up: Door_Open is kept as door_open and
  // found as DOOR_open.
  auto door = db.GetSpriteStrip("DOOR_open");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->Name, "door_open");
  EXPECT_EQ(db.GetSpriteStrip("door_open"), door);
  // The file counts in milliseconds and the database in seconds: 40 / 1000 = 0.04.
  EXPECT_FLOAT_EQ(door->FrameTime, 0.04f);
  EXPECT_EQ(door->Pivot, engine::Vector2(3, -4));
  EXPECT_TRUE(door->CenterOrigin);
  ASSERT_EQ(door->Count(), 2);
  const SpriteStripRectangle& first = door->Rectangles[0];
  // y counts from the top of a 2048 page in the file, from the bottom in the database.
  EXPECT_EQ(first.Rectangle.y, 1948);
  EXPECT_EQ(first.Rectangle.x, 10);
  EXPECT_EQ(first.Width(), 50);
  EXPECT_EQ(first.TrimOffset, engine::Vector2(1, 2));
  EXPECT_EQ(first.TrimSize, engine::Vector2(60, 110));
  EXPECT_EQ(first.Texture, db.GetTextureHandle("page0"));
  EXPECT_FALSE(first.SpriteAssetName);
  // The flip is 2048 - y - height. This frame gives 2048 - 1948 - 100 = 0, the bottom edge of the
  // page; the first gives 2048 - 0 - 100 = 1948.
  EXPECT_EQ(door->Rectangles[1].Rectangle.y, 0);
  EXPECT_EQ(door->Rectangles[1].Rectangle.x, 5);
  EXPECT_EQ(door->Rectangles[1].SpriteAssetName, "door/0.png");
  // Compares addresses: the static frame is the first element itself and not a copy.
  EXPECT_EQ(&door->StaticRectangle(), &door->Rectangles[0]);

  auto cat = db.GetSpriteStrip("Cat");
  ASSERT_TRUE(cat);
  // A frame time of 0 in the file is replaced by a tenth of a second, so the strip still has a
  // duration per frame.
  EXPECT_FLOAT_EQ(cat->FrameTime, 0.1f);
  // A frame without a textureHandle is valid; it simply has no texture to offer.
  EXPECT_FALSE(cat->Rectangles[0].Texture);
  EXPECT_FALSE(cat->Rectangles[0].ToTexture());
  EXPECT_FALSE(db.GetSpriteStrip("dog"));
  EXPECT_FALSE(db.StreamedSpriteBundle());
}

TEST(SpriteDatabaseReaderTest, ALaterStripOfTheSameNameReplacesTheEarlierInItsPlace) {
  SpriteDatabase db;
  // Ball and BALL are the same name once lower-cased. The third strip therefore takes over slot 0
  // with its 2 ms, tree keeps slot 1, and the count is 2 and not 3.
  db.LoadFromConfig(R"(<r>
    <SpriteStrip name="Ball" frameTime="1" pivotX="0" pivotY="0" centerOrigin="false" />
    <SpriteStrip name="tree" frameTime="1" pivotX="0" pivotY="0" centerOrigin="false" />
    <SpriteStrip name="BALL" frameTime="2" pivotX="0" pivotY="0" centerOrigin="false" />
  </r>)",
                    nullptr);
  ASSERT_EQ(db.SpriteStrips().size(), 2u);
  EXPECT_EQ(db.SpriteStrips()[0]->Name, "ball");
  EXPECT_FLOAT_EQ(db.SpriteStrips()[0]->FrameTime, 0.002f);
  EXPECT_EQ(db.SpriteStrips()[1]->Name, "tree");
  // The strip has no frames, so there is no first one to return, and the call throws.
  EXPECT_THROW(db.GetSpriteStrip("ball")->StaticRectangle(), std::out_of_range);
}

TEST(SpriteDatabaseReaderTest, AMalformedStripEndsTheLoadAndKeepsTheStripsBeforeIt) {
  struct Case {
    const char* what;
    const char* badStrip;
  };
  // Each case spoils one thing only. 4294967296 is 2 to the power 32, one more than 32 bits can
  // hold, and the last strip has a frame without trimHeight.
  const Case cases[] = {
      {"number with text", R"(<SpriteStrip name="b" frameTime="4x" pivotX="0" pivotY="0"
                               centerOrigin="false" />)"},
      {"missing name", R"(<SpriteStrip frameTime="4" pivotX="0" pivotY="0"
                           centerOrigin="false" />)"},
      {"bad boolean", R"(<SpriteStrip name="b" frameTime="4" pivotX="0" pivotY="0"
                          centerOrigin="yes" />)"},
      {"number out of range", R"(<SpriteStrip name="b" frameTime="4294967296" pivotX="0"
                                  pivotY="0" centerOrigin="false" />)"},
      {"missing frame attribute", R"(<SpriteStrip name="b" frameTime="4" pivotX="0" pivotY="0"
            centerOrigin="false"><Rectangle x="0" y="0" width="1" height="1" trimX="0"
            trimY="0" trimWidth="1" /></SpriteStrip>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteDatabase db;
    // The bad strip stands between two good ones, which shows both what is kept and where reading
    // stops.
    std::string xml = std::string(
                          "<r><SpriteStrip name=\"a\" frameTime=\"1\" pivotX=\"0\" "
                          "pivotY=\"0\" centerOrigin=\"false\" />") +
                      c.badStrip +
                      "<SpriteStrip name=\"c\" frameTime=\"1\" pivotX=\"0\" pivotY=\"0\" "
                      "centerOrigin=\"false\" /></r>";
    // Strips are added only when complete: a stays, b is absent even when the fault lies in its
    // frame, and c is never reached.
    EXPECT_THROW(db.LoadFromConfig(xml, nullptr), SpriteDatabaseFormatError);
    EXPECT_TRUE(db.GetSpriteStrip("a"));
    EXPECT_FALSE(db.GetSpriteStrip("b"));
    EXPECT_FALSE(db.GetSpriteStrip("c"));
  }
  SpriteDatabase db;
  // Two faults outside any finished strip: text that breaks off inside a tag, and a handle without
  // a name.
  EXPECT_THROW(db.LoadFromConfig("<r><SpriteStrip", nullptr), SpriteDatabaseFormatError);
  EXPECT_THROW(db.LoadFromConfig("<r><TextureHandle /></r>", nullptr), SpriteDatabaseFormatError);
}

TEST(SpriteDatabaseReaderTest, ADeepDocumentIsRefusedNamingItsFile) {
  SpriteDatabase db;
  const std::string deep = test_support::DeepXml(87000, "SpriteDatabase", "Strips");
  try {
    // This loader knows the package folder, so the message can name the database.xml in it. The
    // LoadFromConfig call further down gets bare text, and only the exception type is checked
    // there.
    db.LoadFromAssetBundle("/data/Bundles/ep1", deep, "ep1");
    ADD_FAILURE() << "no error";
  } catch (const SpriteDatabaseFormatError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "/data/Bundles/ep1/database.xml: nesting deeper than 256 levels"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(db.LoadFromConfig(deep, nullptr), SpriteDatabaseFormatError);
}

TEST(SpriteDatabaseReaderTest, SuppliedTexturesBindToHandlesInOrderOrTheLoadStops) {
  auto page0 = std::make_shared<engine::Texture>(1, 1);
  auto page1 = std::make_shared<engine::Texture>(1, 1);
  {
    SpriteDatabase db;
    std::vector<std::shared_ptr<engine::Texture>> textures{page0, page1};
    // Textures are matched to handles by position: page0 takes the first and page1 the second.
    db.LoadFromConfig(kTwoStrips, &textures);
    EXPECT_EQ(db.GetTextureHandle("page1")->texture, page1);
    EXPECT_TRUE(db.GetTextureHandle("page1")->textureFromOutside);
    EXPECT_EQ(db.GetSpriteStrip("door_open")->Rectangles[0].ToTexture(), page0);
  }
  {
    engine::LogCapture log;
    SpriteDatabase db;
    std::vector<std::shared_ptr<engine::Texture>> textures{page0};
    // One texture for two handles: the counts are compared before anything is stored, so not even
    // a handle remains.
    db.LoadFromConfig(kTwoStrips, &textures);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Provided texture number is different from the one in the "
                             "configuration"));
    EXPECT_TRUE(db.SpriteStrips().empty());
    EXPECT_TRUE(db.GetTextureHandles().empty());
  }
  {
    engine::LogCapture log;
    SpriteDatabase db;
    // The counts agree here, but the second entry is null. page0 is already stored when page1
    // fails, which leaves one handle and no strips.
    std::vector<std::shared_ptr<engine::Texture>> textures{page0, nullptr};
    db.LoadFromConfig(kTwoStrips, &textures);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Could not find texture page1 among provided textures"));
    EXPECT_TRUE(db.SpriteStrips().empty());
    EXPECT_EQ(db.GetTextureHandles().size(), 1u);
  }
}

TEST(SpriteDatabaseReaderTest, OutsideHandlesRefuseLoadUnloadAndReload) {
  auto page = std::make_shared<engine::Texture>(1, 1);
  // A handle built around a ready texture does not manage its lifetime: the three calls below only
  // warn, and the texture stays in place.
  TextureHandle handle("page", page);
  engine::LogCapture log;
  handle.Load();
  handle.Unload();
  handle.Reload();
  EXPECT_EQ(handle.Texture(), page);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Tried to load a texture provided from outside"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Tried to unload a texture provided from outside"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Tried to reload a texture provided from outside"));
  // The free function accepts a null handle and returns no texture.
  EXPECT_FALSE(ToTexture(nullptr));
}

TEST(SpriteDatabaseReaderTest, ReadsWhatTheSpriteEditorWrites) {
  // Round trip between the two sides of the format: the editor's export types are written as XML
  // and read back, so a change of attribute name, unit or y direction on one side alone fails
  // here.
  Export::SpriteDatabase exported;
  exported.Textures.push_back({"atlas0", "Atlases/atlas0"});
  Export::SpriteStrip strip;
  strip.Name = "Hero_Walk";
  strip.FrameTime = 40;
  strip.PivotX = 7;
  strip.PivotY = 8;
  strip.CenterOrigin = true;
  Export::Rectangle frame;
  frame.TextureHandle = "atlas0";
  frame.X = 100;
  frame.Y = 200;
  frame.Width = 30;
  frame.Height = 40;
  frame.XTrim = 2;
  frame.YTrim = 3;
  frame.WTrim = 34;
  frame.HTrim = 46;
  strip.Rectangles.push_back(frame);
  // The same frame object is reused for the second frame, now in package style: no handle, but an
  // asset name.
  frame.TextureHandle.reset();
  frame.SpriteaAssetName = "hero/walk_1.png";
  strip.Rectangles.push_back(frame);
  exported.Strips.push_back(strip);

  SpriteDatabase db;
  db.LoadFromConfig(sprite_test::ExportXml(exported), nullptr);
  auto read = db.GetSpriteStrip("hero_walk");
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(read->FrameTime, 0.04f);
  EXPECT_EQ(read->Pivot, engine::Vector2(7, 8));
  EXPECT_TRUE(read->CenterOrigin);
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(read->Rectangles[0].Texture, db.GetTextureHandle("atlas0"));
  EXPECT_EQ(read->Rectangles[0].Rectangle.x, 100);
  // The exported y counts from the top, so the expected value is 2048 - 200 - 40 = 1808.
  EXPECT_EQ(read->Rectangles[0].Rectangle.y, 2048 - 200 - 40);
  EXPECT_EQ(read->Rectangles[0].Rectangle.size(), engine::Vector2(30, 40));
  EXPECT_EQ(read->Rectangles[0].TrimOffset, engine::Vector2(2, 3));
  EXPECT_EQ(read->Rectangles[0].TrimSize, engine::Vector2(34, 46));
  EXPECT_FALSE(read->Rectangles[1].Texture);
  EXPECT_EQ(read->Rectangles[1].SpriteAssetName, "hero/walk_1.png");
}

TEST(SpriteDatabaseReaderTest, PackageLoadersReadOnlyStripsAndMarkTheDatabaseStreamed) {
  SpriteDatabase package;
  package.LoadFromAssetBundle("/data/Bundles/ep1", kTwoStrips, "ep1");
  // The text does contain two handles, but this loader skips them, so the frame's reference to
  // page0 finds nothing and its Texture stays empty.
  EXPECT_TRUE(package.GetTextureHandles().empty());
  EXPECT_FALSE(package.GetSpriteStrip("door_open")->Rectangles[0].Texture);
  EXPECT_EQ(package.bundleName, "ep1");
  EXPECT_TRUE(package.StreamedSpriteBundle());
  EXPECT_EQ(package.GetTexturePath("door/0.png"), "/data/Bundles/ep1/door/0.png");

  SpriteDatabase editor;
  editor.LoadFromAssetBundleEditor(kTwoStrips, "Sprites/ep1");
  EXPECT_TRUE(editor.StreamedSpriteBundle());
  // The editor loader is given a path instead of a bundle name and keeps it in bundlePath.
  EXPECT_EQ(editor.bundlePath, "Sprites/ep1");
}

TEST(SpriteDatabaseReaderTest, FramePathsThatLeaveThePackageAreRefused) {
  SpriteDatabase db;
  db.basePath = "/data/Bundles/ep1";
  engine::LogCapture log;
  // Climbing out, an absolute path, a path that goes down one level and up two, and an empty name:
  // each returns an empty path and logs an error.
  for (const char* name : {"../secret.png", "/etc/passwd", "a/../../b.png", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(db.GetTexturePath(name), "");
  }
  EXPECT_GE(log.Count(LogType::Error), 4);
}

TEST(SpriteDatabaseReaderTest, TheGlobalDatabaseIsBuiltFromThePackedResourceWhenItExists) {
  engine::testing::World world;
  std::string resources = world.dataDir() + "/resources";
  engine::Paths::SetResourcesPath(resources);
  // The instance is static, so one built earlier would hide the resource path just set.
  SpriteDatabase::ResetInstance();
  // Without Database.xml there is no instance. That result is not remembered: the call made after
  // the file is written builds one.
  EXPECT_FALSE(SpriteDatabase::Instance());

  sprite_test::WriteText(resources + "/Database.xml", kTwoStrips);
  sprite_test::WriteBytes(resources + "/page0.png",
                          sprite_test::Png(4, 2, engine::Color32(255, 0, 0, 255)));
  auto global = SpriteDatabase::Instance();
  ASSERT_TRUE(global);
  EXPECT_EQ(SpriteDatabase::Instance(), global);
  // Handles are lazy: the page loads from the packed resources on first use.
  auto page0 = global->GetTextureHandle("page0");
  // Reads the bare field, which does not trigger loading; the Texture() call after it does.
  EXPECT_FALSE(page0->texture);
  ASSERT_TRUE(page0->Texture());
  EXPECT_EQ(page0->Texture()->width(), 4);
  // No picture was written for page1, so its lazy load yields no texture.
  EXPECT_FALSE(global->GetTextureHandle("page1")->Texture());
  page0->Unload();
  EXPECT_FALSE(page0->texture);
  // Drops the instance again so that later tests do not see one built from this world's folder.
  SpriteDatabase::ResetInstance();
}

TEST(SpriteDatabaseReaderTest, TheTextureCacheSharesATextureAndDropsItWithItsLastUser) {
  engine::testing::World world;
  std::string folder = world.dataDir() + "/pkg";
  sprite_test::WriteBytes(folder + "/a.png", sprite_test::Png(2, 2, engine::Color32(1, 2, 3, 255)));
  sprite_test::WriteBytes(folder + "/b.png", sprite_test::Png(3, 3, engine::Color32(1, 2, 3, 255)));
  SpriteDatabase db;
  db.basePath = folder;
  engine::LogCapture log;

  // The first argument names the requester and the second the picture, which is read from basePath
  // as a.png.
  auto a = db.GetCachedTexture("mask1", "a");
  ASSERT_TRUE(a);
  EXPECT_EQ(db.GetCachedTexture("mask2", "a"), a);
  // Asking again with the same requester changes nothing: mask1 is listed once in RequestHandles.
  EXPECT_EQ(db.GetCachedTexture("mask1", "a"), a);
  EXPECT_EQ(db.cachedTextures.at("a")->RequestHandles,
            (std::vector<std::string>{"mask1", "mask2"}));

  // A requester holds one texture at a time, so mask1 moves from a to b. a stays cached because
  // mask2 still uses it.
  auto b = db.GetCachedTexture("mask1", "b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width(), 3);
  EXPECT_TRUE(db.cachedTextures.count("a"));
  // Now the last user of a moves on as well, and its cache entry is dropped during this very call.
  EXPECT_EQ(db.GetCachedTexture("mask2", "b"), b);
  EXPECT_TRUE(log.Contains("Assigning [b] to mask2. Prev was: a"));
  EXPECT_TRUE(log.Contains("Disposing unused texture [a]. Last utilized by mask2"));
  EXPECT_FALSE(db.cachedTextures.count("a"));

  // Clears both maps together, since each requester's entry refers to a cached texture by name.
  db.ClearCachedTextures();
  EXPECT_TRUE(db.cachedTextures.empty());
  EXPECT_TRUE(db.cachedTexturesByHandle.empty());
}

}  // namespace
