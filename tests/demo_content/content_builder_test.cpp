/*
 * Builds the demo content once into a temporary folder and checks it from the side that uses it:
 * the catalogue is parsed, archives are unpacked, bundles, sprites and clips are loaded, and trees
 * are compared byte by byte. The suite's build writes `server`, `unpacked` and `resources` below
 * one root, which the fixture's tests read, while two of them build again into sibling folders.
 * The BundlesManager singleton is shared state, so it is reset before and after each of those
 * tests. The plain tests at the end need no build: they drive the recipe reader, the mesh writer,
 * the shape renderer and the sound synth directly.
 */
#include "demo_content/builder/content_builder.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <pugixml.hpp>

#include "content/bundles_manager.h"
#include "demo_content/builder/engine_package_writer.h"
#include "demo_content/builder/package_recipe.h"
#include "demo_content/builder/placeholder_art.h"
#include "demo_content/builder/sound_synth.h"
#include "demo_content/builder/zip_writer.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/mesh_loaders.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture_loaders.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_loaders.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_encoder.h"
#include "toolkit/sprites/sprite_database.h"

namespace fs = std::filesystem;
using demo_content::BuildOptions;
using demo_content::ContentBuilder;
using engine::Files;
using engine::LogCapture;
using engine::LogType;

namespace {

// The path turns into a std::string without a call because a POSIX path's native string is
// std::string. There is no trailing slash, so its parent_path() is the source root.
const std::string kSources = fs::path(ZIBBO_SOURCE_ROOT) / "demo_content";

// A file that can't be read gives an empty vector, so callers have no optional to test and meet
// the problem in their own comparison or parse.
std::vector<uint8_t> Read(const std::string& path) {
  return Files::ReadBytes(path).value_or(std::vector<uint8_t>{});
}

// Every file below a folder, by relative path.
std::map<std::string, std::vector<uint8_t>> Tree(const std::string& root) {
  std::map<std::string, std::vector<uint8_t>> files;
  // Only regular files are recorded, so an empty folder doesn't count as a difference. The keys
  // are relative, which lets trees under different roots be compared. A root that doesn't exist
  // makes the iterator throw.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = Read(entry.path().string());
  return files;
}

// The relative paths that are in only one of two trees or differ between them.
std::vector<std::string> Differences(const std::string& a, const std::string& b) {
  std::map<std::string, std::vector<uint8_t>> left = Tree(a), right = Tree(b);
  std::vector<std::string> out;
  // The first pass covers everything on the left: paths the right tree lacks, and shared paths
  // whose bytes differ.
  for (const auto& [path, bytes] : left) {
    auto other = right.find(path);
    if (other == right.end()) {
      out.push_back(path + " (only in " + a + ")");
    } else if (other->second != bytes) {
      // Sizes and the first differing offset, so a failure says what kind of difference it is.
      const auto mismatch = std::mismatch(bytes.begin(), bytes.end(), other->second.begin(),
                                          other->second.end());
      // The four-iterator std::mismatch stops at the end of the shorter file. If a 10-byte file is
      // the start of a 12-byte one, the line says "10 and 12 bytes, first difference at 10".
      out.push_back(path + " (" + std::to_string(bytes.size()) + " and " +
                    std::to_string(other->second.size()) + " bytes, first difference at " +
                    std::to_string(mismatch.first - bytes.begin()) + ")");
    }
  }
  // Shared paths were compared above, so the second pass adds only the paths the left tree lacks.
  for (const auto& [path, bytes] : right)
    if (!left.count(path)) out.push_back(path + " (only in " + b + ")");
  return out;
}

// One build of the demo sources, with the faulty recipes, shared by the tests of this file.
class ContentBuilderTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the suite's first test. The result is kept in `built`
  // instead of being asserted here, and SetUp turns a failed build into a failure of each test.
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's folders,
    // and out of the remove_all in TearDownTestSuite.
    root = (fs::temp_directory_path() / ("zibbo-content-" + std::to_string(getpid()))).string();
    BuildOptions options;
    options.sourcesDir = kSources;
    options.outDir = root + "/server";
    options.unpackedDir = root + "/unpacked";
    options.resourcesDir = root + "/resources";
    // With this set the faulty packages are built too. Any build compared with this one must set
    // it as well.
    options.broken = true;
    built = ContentBuilder::Build(options);
  }
  static void TearDownTestSuite() { fs::remove_all(root); }
  void SetUp() override {
    ASSERT_TRUE(built);
    BundlesManager::ResetForTests();
  }
  void TearDown() override { BundlesManager::ResetForTests(); }
  static std::string Server(const std::string& file) { return root + "/server/" + file; }

  // GoogleTest makes a new fixture object for each test, so the build's folder and result have to
  // be static to outlive one test.
  static inline std::string root;
  static inline bool built = false;
};

// The expected catalogue is worked out from the recipes themselves, so a new recipe is covered
// without a change here.
TEST_F(ContentBuilderTest, TheCatalogueParsesWithEveryPackageAndItsKind) {
  const std::string text = Files::ReadText(Server("BundlesVersions.txt")).value_or("");
  auto recipes = ContentBuilder::ReadRecipes(kSources);
  ASSERT_TRUE(recipes);
  LogCapture log;
  BundlesManager& m = BundlesManager::Instance();
  m.SetBaseUrl("file:///server/");
  m.PopulateCrcCache(text);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // An empty codec name means there is no encoder for test clips. The packages made of clips are
  // then not expected in the catalogue.
  const bool videos = !engine::TestClipCodecName().empty();
  size_t expected = 0;
  for (const auto& recipe : *recipes) {
    const bool clips = recipe.kind == demo_content::PackageKind::Video ||
                       recipe.kind == demo_content::PackageKind::ClipArchive;
    // Skipped recipes are not counted either, so a test-only package that reached the catalogue
    // would show up in the size check below.
    if ((!videos && clips) || recipe.testOnly) continue;
    ++expected;
    auto it = m.assetBundles.find(recipe.key);
    ASSERT_NE(it, m.assetBundles.end()) << recipe.key;
    EXPECT_EQ(it->second.version, recipe.version);
    EXPECT_EQ(it->second.fileName, recipe.fileName);
    EXPECT_TRUE(Files::FileExists(Server(recipe.fileName))) << recipe.fileName;
  }
  EXPECT_EQ(m.assetBundles.at("SpriteDemoStream").type, BundlesManager::BundleType::SpriteStream);
  // The loop shows that each expected package is listed; the equal size shows that nothing else
  // is. With 12 expected recipes, a 13th entry fails here.
  EXPECT_EQ(m.assetBundles.size(), expected);
  // at() throws for a missing key, so the clip is looked up only when clips could be encoded.
  if (videos) {
    EXPECT_EQ(m.assetBundles.at("DemoClip01").type, BundlesManager::BundleType::Video);
  }
  EXPECT_EQ(m.assetBundles.at("DemoSounds").type, BundlesManager::BundleType::EngineBundle);
}

TEST_F(ContentBuilderTest, ASpriteStreamUnpacksAndItsIndexLiesInsideTheBlob) {
  engine::testing::World world;
  BundlesManager& m = BundlesManager::Instance();
  // The order matters in the tests that unpack: the package is made known by its catalogue line,
  // then the archive is placed in the package's folder as bundle.zip, and only then is it
  // unpacked.
  m.PopulateCrcCache("SpriteDemoStream SpriteDemoStream.zip 1\n");
  const std::string folder = *BundlesManager::PackageFolder("SpriteDemoStream");
  ASSERT_TRUE(Files::WriteBytes(folder + "/bundle.zip", Read(Server("SpriteDemoStream.zip"))));
  ASSERT_TRUE(m.UnpackZippedBundle("SpriteDemoStream"));
  // The list is compared whole, so bundle.zip itself must be gone after the unpacking.
  EXPECT_EQ(Files::List(folder),
            (std::vector<std::string>{"data.dat", "database.xml", "metadata.xml"}));

  const std::vector<uint8_t> blob = Read(folder + "/data.dat");
  pugi::xml_document index;
  ASSERT_TRUE(index.load_file((folder + "/metadata.xml").c_str()));
  std::map<std::string, std::pair<long long, long long>> ranges;
  long long end = 0;
  // Each row must start where the one before it ended. Images of 100 and 50 bytes need the start
  // positions 0 and 100, and leave `end` at 150. A gap or an overlap breaks the chain.
  for (pugi::xpath_node row : index.select_nodes("//SpriteBundleInfo")) {
    const long long start = row.node().attribute("startPos").as_llong();
    const long long size = row.node().attribute("size").as_llong();
    EXPECT_EQ(start, end) << "images lie back to back";
    end = start + size;
    // This stops the test before a range past the blob is used: the subspan calls below have
    // undefined behaviour if offset plus size exceeds the blob.
    ASSERT_LE(end, static_cast<long long>(blob.size()));
    // The key has the form folder/fileName, the same form as a frame's SpriteAssetName, by which
    // it is looked up below.
    ranges[std::string(row.node().attribute("folder").value()) + "/" +
           row.node().attribute("fileName").value()] = {start, size};
  }
  // The rows start at 0 and touch each other, so ending at the blob's size means that no byte lies
  // outside an image.
  EXPECT_EQ(end, static_cast<long long>(blob.size()));

  // Every frame of the database has its image in the blob, of the frame's size.
  SpriteDatabase database;
  database.LoadFromAssetBundle(folder, *Files::ReadText(folder + "/database.xml"),
                               "SpriteDemoStream");
  // The strip is asked for as "starspin" here and as "StarSpin" on the next line; both must find
  // it, so the lookup ignores case.
  ASSERT_TRUE(database.GetSpriteStrip("starspin"));
  EXPECT_EQ(database.GetSpriteStrip("StarSpin")->Count(), 8);
  int frames = 0;
  for (const auto& strip : database.SpriteStrips()) {
    for (const SpriteStripRectangle& frame : strip->Rectangles) {
      ASSERT_TRUE(frame.SpriteAssetName);
      auto range = ranges.find(*frame.SpriteAssetName);
      ASSERT_NE(range, ranges.end()) << *frame.SpriteAssetName;
      auto image = engine::DecodeImage(std::span<const uint8_t>(blob).subspan(
          static_cast<size_t>(range->second.first), static_cast<size_t>(range->second.second)));
      ASSERT_TRUE(image);
      EXPECT_EQ(image->width(), frame.Width());
      EXPECT_EQ(image->height(), frame.Height());
      ++frames;
    }
  }
  // Each frame was found in the index, so this compares the other way: an extra image that no
  // frame uses makes `ranges` larger than the frame count.
  EXPECT_EQ(frames, static_cast<int>(ranges.size()));
}

TEST_F(ContentBuilderTest, TheUnpackedFolderIsWhatTheServedZipUnpacksTo) {
  engine::testing::World world;
  BundlesManager& m = BundlesManager::Instance();
  m.PopulateCrcCache("SpriteDemoStream SpriteDemoStream.zip 1\n");
  const std::string folder = *BundlesManager::PackageFolder("SpriteDemoStream");
  ASSERT_TRUE(Files::WriteBytes(folder + "/bundle.zip", Read(Server("SpriteDemoStream.zip"))));
  ASSERT_TRUE(m.UnpackZippedBundle("SpriteDemoStream"));
  // A copy that can be changed, because info.txt is checked and then taken out before the trees
  // are compared.
  auto expected = Tree(root + "/unpacked/SpriteDemoStream");
  // The file must hold the single character 1, with no line break. Were it absent, operator[]
  // would insert an empty entry and the check would fail without throwing.
  EXPECT_EQ(expected["info.txt"], (std::vector<uint8_t>{'1'})) << "the recipe's version";
  expected.erase("info.txt");  // the download writes it after the unpacking
  EXPECT_EQ(Tree(folder), expected);
}

TEST_F(ContentBuilderTest, AClipArchiveUnpacksIntoItsFoldersAndItsClipsAreChecked) {
  if (engine::TestClipCodecName().empty()) GTEST_SKIP() << "this FFmpeg has no clip encoder";
  engine::testing::World world;
  BundlesManager& m = BundlesManager::Instance();
  // All three packages are listed at once: the real one, and the two whose archives are made by
  // hand further down.
  m.PopulateCrcCache(
      "InteractiveEpisode02LdPackage InteractiveEpisode02LdPackage.zip 1\n"
      "Cut Cut.zip 1\nEmpty Empty.zip 1\n");
  const std::string folder = *BundlesManager::PackageFolder("InteractiveEpisode02LdPackage");
  ASSERT_TRUE(Files::WriteBytes(folder + "/bundle.zip",
                                Read(Server("InteractiveEpisode02LdPackage.zip"))));
  ASSERT_TRUE(m.UnpackZippedBundle("InteractiveEpisode02LdPackage"));
  EXPECT_TRUE(Files::FileExists(folder + "/sc_00/ld_sc_00_Intro.mp4"));
  EXPECT_TRUE(Files::FileExists(folder + "/sc_06/ld_Sc_06_01_intro.mp4"));
  // The archive's index lies under content/, which must not remain beside the clips after the
  // unpacking.
  EXPECT_FALSE(Files::Exists(folder + "/content"));
  auto expected = Tree(root + "/unpacked/InteractiveEpisode02LdPackage");
  expected.erase("info.txt");
  EXPECT_EQ(Tree(folder), expected);
  // Opening goes on in the background, so the size and length are read only once the decoder
  // reports Ready; otherwise its error text is printed.
  engine::VideoDecoder decoder(folder + "/sc_00/ld_sc_00_Intro.mp4");
  ASSERT_EQ(decoder.WaitOpened(30), engine::VideoDecoder::OpenState::Ready) << decoder.error();
  EXPECT_EQ(decoder.info().width, 480);
  EXPECT_NEAR(decoder.info().length, 3.0, 0.15);

  // A cut clip, or an archive with nothing but the index, is refused and leaves nothing.
  const std::vector<uint8_t> clip = Read(folder + "/sc_00/ld_sc_00_Intro.mp4");
  struct Case {
    const char* key;
    std::vector<uint8_t> clipBytes;  // empty: no clip in the archive
  } cases[] = {{"Cut", std::vector<uint8_t>(clip.begin(), clip.begin() + clip.size() / 2)},
               {"Empty", {}}};
  // Both archives carry the index, so they differ from a good one only in the clip: Cut has the
  // first half of a working clip's bytes, Empty has none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    demo_content::ZipWriter zip;
    if (!c.clipBytes.empty()) zip.Add("sc_00/ld_a.mp4", c.clipBytes);
    zip.Add("content/metadata.xml", std::string());
    const std::string bad = *BundlesManager::PackageFolder(c.key);
    ASSERT_TRUE(Files::WriteBytes(bad + "/bundle.zip", *zip.Finish()));
    // A new capture for each case keeps the count to this one refusal: exactly one error, not one
    // for each file or step.
    LogCapture log;
    EXPECT_FALSE(m.UnpackZippedBundle(c.key));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // For Cut this is the folder its half clip was packed in, so a partly unpacked package must
    // have been cleared away.
    EXPECT_FALSE(Files::Exists(bad + "/sc_00"));
  }
}

TEST_F(ContentBuilderTest, AnEnginePackageLoadsAndListsItsAssets) {
  engine::testing::World world;
  // The loaders and types are registered before the bundle is opened, since the assets below are
  // of kinds that the engine reads through them.
  engine::RegisterAudioLoaders();
  engine::RegisterAudioTypes(engine::TypeRegistry::Global());
  engine::RegisterTextureLoaders();
  LogCapture log;
  auto bundle = engine::AssetBundle::LoadFromFile(Server("DemoSounds.bundle"));
  ASSERT_TRUE(bundle);
  // The vector comparison also fixes the order of the names, so moving an asset within the package
  // fails here.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Click", "Chime", "Badge", "DemoButton", "Credits"}));
  auto click = bundle->LoadAsset<engine::AudioClip>("Click");
  auto chime = bundle->LoadAsset<engine::AudioClip>("Chime");
  ASSERT_TRUE(click && chime);
  EXPECT_NEAR(click->length(), 0.03f, 0.001f);
  EXPECT_NEAR(chime->length(), 0.6f, 0.001f);
  auto badge = bundle->LoadAsset<engine::Texture>("Badge");
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->width(), 128);
  EXPECT_TRUE(bundle->LoadAsset<engine::Template>("DemoButton"));
  auto credits = bundle->LoadAsset<engine::TextAsset>("Credits");
  ASSERT_TRUE(credits);
  EXPECT_NE(credits->text().find("content builder"), std::string::npos);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ContentBuilderTest, AnAtlasDatabaseReadsBackWithItsPages) {
  engine::testing::World world;
  engine::RegisterTextureLoaders();
  auto bundle = engine::AssetBundle::LoadFromFile(Server("SpriteDemoAtlas.bundle"));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Database", "textureImage0"}));
  auto config = bundle->LoadAsset<engine::TextAsset>("Database");
  auto page = bundle->LoadAsset<engine::Texture>("textureImage0");
  ASSERT_TRUE(config && page);
  EXPECT_EQ(page->width(), 2048);
  // The loose copy for the packed resources is the same configuration and page.
  EXPECT_EQ(Read(root + "/resources/SpriteDemo/Database.xml"), config->bytes());
  EXPECT_EQ(*bundle->ReadEntry("textureImage0.png"),
            Read(root + "/resources/SpriteDemo/textureImage0.png"));

  SpriteDatabase database;
  // The database takes its pages as a list. This atlas has one, and the very same texture object
  // is expected back from the frame below.
  std::vector<std::shared_ptr<engine::Texture>> pages{page};
  LogCapture log;
  database.LoadFromConfig(config->text(), &pages);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  ASSERT_EQ(database.SpriteStrips().size(), 5u);
  auto roll = database.GetSpriteStrip("CircleRoll");
  ASSERT_TRUE(roll);
  EXPECT_EQ(roll->Count(), 6);
  EXPECT_FLOAT_EQ(roll->FrameTime, 0.12f);
  // Each frame's rectangle on the page holds the shape's colour in its middle.
  const SpriteStripRectangle& star = database.GetSpriteStrip("orangestar")->StaticRectangle();
  ASSERT_TRUE(star.Texture);
  EXPECT_EQ(star.ToTexture(), page);
  // The sample is taken halfway across the frame and a quarter of the way along its height. A 100
  // by 80 frame at (0, 0) is read at (50, 20).
  const engine::Color32 middle =
      page->GetPixel32(static_cast<int>(star.Rectangle.x + star.Rectangle.width / 2),
                       static_cast<int>(star.Rectangle.y + star.Rectangle.height / 4));
  EXPECT_EQ(middle.r, 0xff);
  EXPECT_EQ(middle.g, 0x88);
  EXPECT_EQ(middle.a, 255);
}

TEST_F(ContentBuilderTest, AClipDecodesWithItsSizeAndNumberedFrames) {
  if (engine::TestClipCodecName().empty()) GTEST_SKIP() << "this FFmpeg has no clip encoder";
  engine::VideoDecoder decoder(Server("DemoClip01.mp4"));
  ASSERT_EQ(decoder.WaitOpened(30), engine::VideoDecoder::OpenState::Ready) << decoder.error();
  const engine::VideoInfo info = decoder.info();
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  EXPECT_NEAR(info.length, 1.5, 0.1);
  // The queue can hold items other than frames, so the kind is checked before the pixels are used.
  engine::DecodedItem first = decoder.Pop();
  ASSERT_EQ(first.kind, engine::DecodedItem::Kind::Frame);
  engine::Image image(info.width, info.height);
  // The pixels are moved into the image, so `first` must not be read for them afterwards.
  ASSERT_TRUE(image.SetPixels32(std::move(first.pixels)));
  // The frame's number is read back out of the decoded picture, which shows that decoding starts
  // at the first frame, number 0.
  EXPECT_EQ(engine::ReadTestClipFrameNumber(image), 0);
}

TEST_F(ContentBuilderTest, TwoBuildsOfTheSameSourcesGiveTheSameBytes) {
  BuildOptions options;
  options.sourcesDir = kSources;
  options.outDir = root + "/again";
  options.unpackedDir = root + "/again-unpacked";
  // This must match the suite's build, or the faulty packages would be reported as present only in
  // `server`. The resources folder is not set, since only the other two trees are compared.
  options.broken = true;
  ASSERT_TRUE(ContentBuilder::Build(options));
  // The matcher prints the list when it isn't empty, so a failure names the files and where they
  // differ.
  EXPECT_THAT(Differences(root + "/again", root + "/server"), ::testing::IsEmpty());
  EXPECT_THAT(Differences(root + "/again-unpacked", root + "/unpacked"), ::testing::IsEmpty());
}

TEST_F(ContentBuilderTest, ThePackedResourcesOfTheDemoAreTheBuildersOutput) {
  // These folders of app/resources are generated: rebuild them with
  // zibbo-content --out DIR --resources app/resources after changing their recipes.
  for (const char* folder : {"SpriteDemo", "Episodes/DemoEpisodeArt", "Episodes/Episode02Sprites",
                            "Scooter", "Minigames/ForestArt"}) {
    // The parent of demo_content is the source root, so this is the checked-in folder, while the
    // other side is the suite's fresh output.
    const std::string packed = (fs::path(kSources).parent_path() / "app/resources" / folder).string();
    // Whole trees are compared, so a stale file left in the packed folder fails just as a changed
    // one does.
    EXPECT_EQ(Tree(packed), Tree(root + "/resources/" + folder)) << folder;
  }
}

// The suite's build includes the faulty recipes, so this test needs one of its own, with `broken`
// left at its default.
TEST_F(ContentBuilderTest, FaultyRecipesAreLeftOutUnlessAsked) {
  BuildOptions options;
  options.sourcesDir = kSources;
  options.outDir = root + "/plain";
  ASSERT_TRUE(ContentBuilder::Build(options));
  const std::string catalogue = *Files::ReadText(root + "/plain/BundlesVersions.txt");
  EXPECT_EQ(catalogue.find("Broken"), std::string::npos);
  EXPECT_NE(catalogue.find("SpriteDemoStream SpriteDemoStream.zip 1\n"), std::string::npos);
  // A catalogue line is the key, the file name and the version, separated by spaces and ended by a
  // line break. Matching the break keeps version 2 from also matching 20.
  EXPECT_NE(catalogue.find("SpriteDemoAtlas SpriteDemoAtlas.bundle 2\n"), std::string::npos);
  EXPECT_FALSE(Files::Exists(root + "/plain/BrokenManifest.bundle"));
  EXPECT_EQ(catalogue.find("Ep02TestVariant"), std::string::npos) << "test-only content";
  // The space after the key makes it match as a whole, not as the start of a longer key.
  EXPECT_NE(catalogue.find("InteractiveEpisode02Package "), std::string::npos);
}

// Each case pairs one bad recipe with a piece of the message it must log. The place is written as
// a path into the JSON with indices from 0, so /strips/1/name is the name of the second strip. In
// that case "Star" and "star" clash, so strip names must differ by more than case.
TEST(PackageRecipe, BadRecipesAreRefusedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* log;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"kind": "Sprites"})", "/kind: 'Sprites'"},
      {R"({"kind": "SpriteStream"})", "/strips: a sprite package needs strips"},
      {R"({"kind": "SpriteStream", "strips": [{"name": "a", "shape": "hexagon"}]})",
       "/strips/0/shape"},
      {R"({"kind": "SpriteStream", "strips": [{"name": "../a"}]})", "/strips/0/name"},
      {R"({"kind": "SpriteStream", "strips": [{"name": "a", "colour": "#ffffff"}]})",
       "/strips/0/colour: unknown field"},
      {R"({"kind": "SpriteStream", "strips": [{"name": "a", "color": "red"}]})", "/strips/0/color"},
      {R"({"kind": "EngineBundle", "key": "/abs", "assets": []})", "/key"},
      {R"({"kind": "EngineBundle", "key": "a\tb", "assets": []})", "/key"},
      {R"({"kind": "EngineBundle", "file": "noextension", "assets": [{"name": "a", "type": "TextAsset", "source": "a.txt"}]})",
       "/file"},
      {R"({"kind": "EngineBundle", "assets": [{"name": "a", "type": "Model"}]})", "/assets/0/type"},
      {R"({"kind": "Video", "version": -1, "clip": {}})", "/version"},
      {R"({"kind": "Video", "clip": {}, "broken": "truncated-png"})", "/broken"},
      {R"({"kind": "SpriteStream", "strips": [{"name": "Star"}, {"name": "star"}]})",
       "/strips/1/name: a second strip"},
      {R"({"kind": "EngineBundle", "broken": "metadata-past-end", "assets": [{"name": "a", "type": "AudioClip", "sound": "click"}]})",
       "/broken"},
      {R"({"kind": "EngineBundle", "assets": [{"name": "a", "type": "Mesh", "primitive": "cone"}]})",
       "/assets/0/primitive"},
      {R"({"kind": "EngineBundle", "assets": [{"name": "a", "type": "Mesh", "primitive": "box", "size": 0}]})",
       "/assets/0/size"},
  };
  engine::testing::World world;
  for (const Case& c : cases) {
    // The same recipe.json is overwritten in each pass, so a case never sees the fields of the one
    // before.
    const std::string folder = world.dataDir() + "/recipe";
    ASSERT_TRUE(Files::WriteText(folder + "/recipe.json", c.json));
    // Made anew for each case, so a message logged for an earlier recipe can't satisfy the checks
    // below.
    LogCapture log;
    EXPECT_FALSE(demo_content::ReadPackageRecipe(folder, "Pkg")) << c.json;
    EXPECT_TRUE(log.Contains(LogType::Error, c.log)) << c.json;
    EXPECT_TRUE(log.Contains(LogType::Error, "recipe.json")) << c.json;
  }
}

TEST(PackageRecipe, MeshAssetsAreWrittenAsGlbPrimitivesInMetres) {
  engine::testing::World world;
  const std::string folder = world.dataDir() + "/meshes";
  ASSERT_TRUE(Files::WriteText(folder + "/recipe.json", R"({"kind": "EngineBundle", "assets": [
      {"name": "Snowball", "type": "Mesh", "primitive": "sphere", "size": 0.24},
      {"name": "Block", "type": "Mesh", "primitive": "box", "size": 2},
      {"name": "Snow", "type": "Material", "source": "snow.json"}]})"));
  // The material's source is written beside the recipe that names it, before the assets are
  // gathered.
  ASSERT_TRUE(Files::WriteText(folder + "/snow.json", R"({"shader": "Lit/Diffuse"})"));
  auto recipe = demo_content::ReadPackageRecipe(folder, "Meshes");
  ASSERT_TRUE(recipe);
  auto assets = demo_content::EnginePackageWriter::BundleAssets(*recipe);
  ASSERT_TRUE(assets);
  ASSERT_EQ(assets->size(), 3u);
  EXPECT_EQ((*assets)[0].file.path, "meshes/Snowball.glb");
  // Only the first two assets are meshes; the third is the material, which can't be read as a GLB.
  for (int i : {0, 1}) {
    std::string error;
    auto mesh = engine::ReadGlbMesh((*assets)[i].file.bytes, (*assets)[i].name, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    // The recipe's size is the full width, while extents are measured from the centre: 0.24 gives
    // 0.12 and 2 gives 1.
    const float half = i == 0 ? 0.12f : 1.0f;
    EXPECT_NEAR(mesh->bounds().extents.x, half, 1e-4);
    EXPECT_NEAR(mesh->bounds().extents.y, half, 1e-4);
  }
}

TEST(PlaceholderArt, AShapeIsItsColourInsideClearOutsideAndCarriesItsLabel) {
  using demo_content::ShapeKind;
  demo_content::ShapeSpec spec;
  spec.width = 120;
  spec.height = 80;
  spec.color = engine::Color32(10, 200, 30, 255);
  for (ShapeKind kind :
       {ShapeKind::Rectangle, ShapeKind::Circle, ShapeKind::Triangle, ShapeKind::Star}) {
    spec.kind = kind;
    // The pass before left "Hi" in the shared spec, so the label is cleared to get a plain picture
    // to compare with.
    spec.label.clear();
    const engine::Image plain = demo_content::PlaceholderArt::RenderShape(spec);
    ASSERT_EQ(plain.width(), 120);
    // The corner must be clear even for the rectangle, so no shape fills its picture to the edge.
    EXPECT_EQ(plain.GetPixel(0, 0).a, 0) << static_cast<int>(kind);
    // The point is halfway across the 120 pixels and just off the middle row of 80, a place that
    // all four shapes must cover.
    EXPECT_EQ(plain.GetPixel(60, 35), spec.color) << static_cast<int>(kind);
    spec.label = "Hi";
    const engine::Image labelled = demo_content::PlaceholderArt::RenderShape(spec);
    EXPECT_NE(labelled, plain) << "the label is drawn";
  }
  spec.kind = ShapeKind::Star;
  // Two frames of a four-frame strip must differ. The spec is the same for both, so only the frame
  // index can change the picture.
  EXPECT_NE(demo_content::PlaceholderArt::RenderFrame(spec, 0, 4),
            demo_content::PlaceholderArt::RenderFrame(spec, 1, 4));
}

TEST(SoundSynth, SoundsDecodeAsWavOfTheirLength) {
  for (auto [kind, seconds] : {std::pair{demo_content::SoundKind::Click, 0.03f},
                               std::pair{demo_content::SoundKind::Chime, 0.6f}}) {
    const std::vector<float> samples = demo_content::SoundSynth::Render(kind);
    // The samples go through the WAV encoding and back, so the checks below cover the encoder as
    // well as the synth.
    auto clip = engine::AudioClip::Decode(demo_content::SoundSynth::EncodeWav(samples), "s");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), seconds, 0.001f);
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    // The lower bound rules out silence or a barely audible sound; the upper one keeps the loudest
    // sample within full scale.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
}

}  // namespace
