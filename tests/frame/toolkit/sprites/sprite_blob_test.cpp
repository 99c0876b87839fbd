/*
 * Exercises sprite packages on disk: a folder with a metadata.xml index and a data.dat of joined
 * image bytes, opened by SpriteBlob and turned into textures by FastTexture2D. Tests write the
 * folder first, because the SpriteBlob constructor reads it, and then ask for images by full path:
 * package folder, entry folder and file name joined with slashes. Loaded bytes sit in a static
 * store that is looked up by BlobIndex, so the fixture clears it after each test. Depending on
 * what is wrong, a failure shows as an error line, a BlobIndex of -1 or a SpriteBlobIndexError.
 */
#include "toolkit/sprites/sprite_blob.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "sprite_test_support.h"
#include "tests/support/deep_text.h"
#include "toolkit/sprites/fast_texture_2d.h"

namespace {

using engine::Color32;
using engine::LogType;
using sprite_test::PackedImage;
using sprite_test::Png;

class SpriteBlobTest : public ::testing::Test {
 protected:
  // The blob store is static and outlives the fixture; bytes left by one test would break the
  // later checks that blobContent is empty.
  ~SpriteBlobTest() override { sprite_test::ClearBlobStore(); }
  std::string Folder(const std::string& name) { return world.dataDir() + "/" + name; }

  engine::testing::World world;
  engine::LogCapture log;
};

TEST_F(SpriteBlobTest, IndexesEachImageUnderItsFullPathAndReadsItFromTheBlob) {
  std::string folder = Folder("pkg");
  sprite_test::WritePackage(folder, {{"frames", "a.png", Png(3, 2, Color32(255, 0, 0, 255))},
                                     {"", "b.png", Png(5, 4, Color32(0, 255, 0, 255))},
                                     {"deep/er/", "c.png", Png(1, 1, Color32(0, 0, 255, 255))}});
  SpriteBlob blob(folder);
  ASSERT_GE(blob.BlobIndex, 1);
  EXPECT_EQ(blob.bundlesInfoByFullPath.size(), 3u);
  int offset = -1;
  int length = -1;
  ASSERT_TRUE(blob.GetImageInfo(folder + "/frames/a.png", offset, length));
  // a.png is the first entry packed, so its bytes begin at offset 0 of data.dat.
  EXPECT_EQ(offset, 0);
  EXPECT_GT(length, 0);
  // An empty folder adds nothing; a folder ending in "/" adds no second separator.
  EXPECT_TRUE(blob.GetImageInfo(folder + "/b.png", offset, length));
  EXPECT_TRUE(blob.GetImageInfo(folder + "/deep/er/c.png", offset, length));

  // b.png is the second entry, so a 5 x 4 green picture shows that its own range was decoded and
  // not the bytes at offset 0.
  auto texture = FastTexture2D::CreateFastTexture2D(folder + "/b.png", &blob, 0, 0);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 4);
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(texture->filterMode(), engine::FilterMode::Bilinear);
  EXPECT_EQ(texture->wrapMode(), engine::TextureWrapMode::Clamp);

  // A failed lookup sets both outputs to 0, so the range found for c.png just above does not
  // linger in them.
  EXPECT_FALSE(blob.GetImageInfo(folder + "/missing.png", offset, length));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(log.Contains(
      LogType::Error, "Unable to find blob information for asset: " + folder + "/missing.png"));
  EXPECT_FALSE(FastTexture2D::CreateFastTexture2D(folder + "/missing.png", &blob, 0, 0));
}

TEST_F(SpriteBlobTest, BlobNumbersCountUpAlsoPastAFailedLoad) {
  sprite_test::WritePackage(Folder("one"), {});
  sprite_test::WritePackage(Folder("two"), {});
  SpriteBlob one(Folder("one"));
  SpriteBlob missing(Folder("nothing"));
  SpriteBlob two(Folder("two"));
  // A failed load still uses up a number: if one has n, the missing package takes n + 1 but
  // reports -1, and two gets n + 2. The counter is static, so the test compares differences and
  // not fixed values.
  EXPECT_EQ(missing.BlobIndex, -1);
  EXPECT_EQ(two.BlobIndex, one.BlobIndex + 2);
  EXPECT_EQ(FastTexture2D::blobCounter, two.BlobIndex);
  EXPECT_TRUE(log.Contains(LogType::Error, "Unable to load sprite blob at: " + Folder("nothing")));
}

TEST_F(SpriteBlobTest, ALooseFileWinsOverTheBlobAndAnIndexWithoutBlobStillBuilds) {
  std::string folder = Folder("pkg");
  sprite_test::WritePackage(folder, {{"f", "a.png", Png(2, 2, Color32(255, 0, 0, 255))}});
  // Same full path as the packed entry but blue instead of red, so the pixel tells which source
  // was used.
  sprite_test::WriteBytes(folder + "/f/a.png", Png(2, 2, Color32(0, 0, 255, 255)));
  SpriteBlob blob(folder);
  auto texture = FastTexture2D::CreateFastTexture2D(folder + "/f/a.png", &blob, 0, 0);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 0, 255, 255));

  // With data.dat gone the load counts as failed, yet the rows of metadata.xml are still read, so
  // one entry stays listed.
  std::filesystem::remove(folder + "/data.dat");
  SpriteBlob indexOnly(folder);
  EXPECT_EQ(indexOnly.BlobIndex, -1);
  EXPECT_EQ(indexOnly.bundlesInfoByFullPath.size(), 1u);
  // Listed but its bytes were never loaded: no texture, no throw.
  std::filesystem::remove(folder + "/f/a.png");
  EXPECT_FALSE(FastTexture2D::CreateFastTexture2D(folder + "/f/a.png", &indexOnly, 0, 0));
  EXPECT_TRUE(log.Contains(LogType::Error, "Sprite blob not loaded"));

  // Now the reverse: no index, and a data.dat borrowed from another package. The bytes load and
  // get a number, but no image can be found by path.
  std::filesystem::remove(folder + "/metadata.xml");
  sprite_test::WritePackage(Folder("other"), {});
  std::filesystem::rename(Folder("other") + "/data.dat", folder + "/data.dat");
  SpriteBlob blobOnly(folder);
  EXPECT_GE(blobOnly.BlobIndex, 1);
  EXPECT_TRUE(blobOnly.bundlesInfoByFullPath.empty());
}

TEST_F(SpriteBlobTest, ADeepIndexIsRefusedNamingItsFile) {
  std::string folder = Folder("pkg");
  sprite_test::WriteBytes(folder + "/data.dat", std::vector<uint8_t>(10, 7));
  sprite_test::WriteText(folder + "/metadata.xml", test_support::DeepXml(87000));
  // A plain try block instead of EXPECT_THROW, because the message has to be examined as well as
  // the type.
  try {
    SpriteBlob blob(folder);
    ADD_FAILURE() << "no error";
  } catch (const SpriteBlobIndexError& e) {
    EXPECT_NE(std::string(e.what()).find(folder + "/metadata.xml: nesting deeper than 256 levels"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(SpriteBlobTest, RowsWithARangeOutsideTheBlobAreNotFound) {
  std::string folder = Folder("pkg");
  sprite_test::WriteBytes(folder + "/data.dat", std::vector<uint8_t>(100, 7));
  // The blob has 100 bytes. "all" ends exactly at 100 and is accepted, while "past_end" needs 90 +
  // 11 = 101. In "overflow" the sum of start and size does not fit a 32-bit int, so a range check
  // that simply added them as ints could go wrong.
  sprite_test::WriteText(folder + "/metadata.xml", R"(<r>
    <SpriteBundleInfo startPos="0" size="100" folder="" fileName="all" />
    <SpriteBundleInfo startPos="-1" size="10" folder="" fileName="negative_start" />
    <SpriteBundleInfo startPos="10" size="-5" folder="" fileName="negative_size" />
    <SpriteBundleInfo startPos="90" size="11" folder="" fileName="past_end" />
    <SpriteBundleInfo startPos="2147483647" size="2147483647" folder="" fileName="overflow" />
  </r>)");
  SpriteBlob blob(folder);
  int offset = 0;
  int length = 0;
  EXPECT_TRUE(blob.GetImageInfo(folder + "/all", offset, length));
  EXPECT_EQ(length, 100);
  for (const char* name : {"negative_start", "negative_size", "past_end", "overflow"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the error found below belongs to this row and not to an earlier
    // one.
    log.Clear();
    EXPECT_FALSE(blob.GetImageInfo(folder + "/" + name, offset, length));
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(blob.GetImageBytes(folder + "/" + name).empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "Sprite blob entry outside the blob"));
  }
}

TEST_F(SpriteBlobTest, RowsNamingAPlaceOutsideThePackageAreRefused) {
  std::string folder = Folder("pkg");
  sprite_test::WriteBytes(folder + "/data.dat", std::vector<uint8_t>(10, 7));
  sprite_test::WriteText(folder + "/metadata.xml", R"(<r>
    <SpriteBundleInfo startPos="0" size="1" folder=".." fileName="a.png" />
    <SpriteBundleInfo startPos="0" size="1" folder="" fileName="/etc/passwd" />
    <SpriteBundleInfo startPos="0" size="1" folder="/abs" fileName="a.png" />
    <SpriteBundleInfo startPos="0" size="1" folder="ok" fileName="a.png" />
  </r>)");
  SpriteBlob blob(folder);
  // Bad rows are skipped one at a time: each logs one error and reading goes on, so the good row
  // after them is still indexed.
  ASSERT_EQ(blob.bundlesInfoByFullPath.size(), 1u);
  EXPECT_TRUE(blob.bundlesInfoByFullPath.count(folder + "/ok/a.png"));
  EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(SpriteBlobTest, AMalformedIndexFailsAndReleasesTheLoadedBytes) {
  // In turn: two rows with the same full path, a row without its folder attribute, a start that is
  // not a number, and XML that breaks off.
  const char* cases[] = {
      R"(<r><SpriteBundleInfo startPos="0" size="1" folder="" fileName="a" />
            <SpriteBundleInfo startPos="1" size="1" folder="" fileName="a" /></r>)",
      R"(<r><SpriteBundleInfo startPos="0" size="1" fileName="a" /></r>)",
      R"(<r><SpriteBundleInfo startPos="zero" size="1" folder="" fileName="a" /></r>)",
      R"(<r><SpriteBundleInfo)",
  };
  for (const char* metadata : cases) {
    SCOPED_TRACE(metadata);
    std::string folder = Folder("pkg");
    sprite_test::WriteBytes(folder + "/data.dat", std::vector<uint8_t>(10, 7));
    sprite_test::WriteText(folder + "/metadata.xml", metadata);
    // When a constructor throws, the object's own destructor does not run, so the bytes already
    // stored must be released on the way out.
    EXPECT_THROW(SpriteBlob blob(folder), SpriteBlobIndexError);
    EXPECT_TRUE(FastTexture2D::blobContent.empty());
  }
}

TEST_F(SpriteBlobTest, DisposingUnloadsOnceAndTheDestructorReleasesTheBytes) {
  sprite_test::WritePackage(Folder("pkg"), {});
  {
    SpriteBlob blob(Folder("pkg"));
    EXPECT_TRUE(FastTexture2D::GetBlob(blob.BlobIndex));
    blob.DisposeBlob();
    EXPECT_FALSE(FastTexture2D::GetBlob(blob.BlobIndex));
    // The second call finds nothing left to release, and the destructor follows at the closing
    // brace; both must do no harm.
    blob.DisposeBlob();
  }
  { SpriteBlob blob(Folder("pkg")); }
  EXPECT_TRUE(FastTexture2D::blobContent.empty());
}

TEST_F(SpriteBlobTest, BadImageBytesGiveNoTextureAndAnErrorLog) {
  std::string folder = Folder("pkg");
  // The index entry is well formed and only the picture is junk, so the failure comes at decoding
  // and not at lookup.
  sprite_test::WritePackage(folder, {{"", "junk.png", std::vector<uint8_t>(64, 0x42)}});
  SpriteBlob blob(folder);
  log.Clear();
  EXPECT_FALSE(FastTexture2D::CreateFastTexture2D(folder + "/junk.png", &blob, 0, 0));
  EXPECT_GE(log.Count(LogType::Error), 1);
  EXPECT_EQ(FastTexture2D::GetRenderingEngine(), RenderingEngine::Android);
}

}  // namespace
