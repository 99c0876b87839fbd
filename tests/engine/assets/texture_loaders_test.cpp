/*
 * Checks that PNG and JPEG files become textures and sprites, whether they come from the resource
 * folder, from a package or through a scene field that names them. The fixture registers the
 * loaders and a small component with one field of each kind, and points Paths at a folder in the
 * test world. Most tests build their images in memory from one small two-coloured PNG, then
 * compare pixels to catch a flipped image and pointers to prove that a texture is shared, not
 * decoded again. The last two cut the PNG in half and look at the errors that are logged.
 */
#include "engine/assets/texture_loaders.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/zip_builder.h"

namespace engine {
namespace {

// Gives scene JSON a component with a field for each image type. SetUp registers it as
// "TextureHolderProbe", the name that the JSON uses.
class TextureHolder : public Behaviour {
 public:
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
};

// 3 x 2: the bottom row red, the top row blue.
std::vector<uint8_t> TestPng() {
  // Row 0 is the bottom one. Unequal sides and two colours make swapped dimensions or an
  // upside-down image visible.
  Image image(3, 2, Color32(255, 0, 0, 255));
  for (int x = 0; x < 3; ++x) image.SetPixel(x, 1, Color32(0, 0, 255, 255));
  return EncodePng(image);
}

std::string AsString(const std::vector<uint8_t>& bytes) {
  // Built from a range, so zero bytes inside a PNG are kept and do not end the string.
  return std::string(bytes.begin(), bytes.end());
}

class TextureLoadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loaders and the component have to be registered before a test loads an image or builds a
    // scene from JSON.
    RegisterTextureLoaders();
    TypeRegistry::Global()
        .Component<TextureHolder, Behaviour>("TextureHolderProbe")
        .Field("texture", &TextureHolder::texture)
        .Field("sprite", &TextureHolder::sprite);
    root = world.dataDir() + "/resources";
    Paths::SetResourcesPath(root);
  }

  testing::World world;
  std::string root;
};

TEST_F(TextureLoadersTest, ResourcesLoadPngAndJpegTexturesAndWholeSprites) {
  ASSERT_TRUE(Files::WriteBytes(root + "/Art/Flag.png", TestPng()));
  // A flat grey image: 8 x 8 pixels of three bytes, all 200. JPEG is lossy, so the test looks at
  // its size and not at its pixels.
  const std::vector<uint8_t> jpeg =
      test_support::EncodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 200), 95);
  ASSERT_FALSE(jpeg.empty());
  ASSERT_TRUE(Files::WriteBytes(root + "/Art/Photo.jpg", jpeg));

  auto flag = Resources::Load<Texture>("Art/Flag");
  ASSERT_NE(flag, nullptr);
  // The name is the last part of the path, without folder or extension.
  EXPECT_EQ(flag->name, "Flag");
  EXPECT_EQ(flag->width(), 3);
  EXPECT_EQ(flag->GetPixel32(1, 0), Color32(255, 0, 0, 255));  // bottom row stays at v = 0
  EXPECT_EQ(flag->GetPixel32(1, 1), Color32(0, 0, 255, 255));
  auto photo = Resources::Load<Texture>("Art/Photo");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->height(), 8);

  // The same path loads as either type. Nothing describes the sprite, so it covers the whole 3 x 2
  // image, with its pivot in the middle and one unit per pixel.
  auto sprite = Resources::Load<Sprite>("Art/Flag");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), flag);  // shared with the texture of the same path
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 3, 2));
  EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(sprite->size(), Vector2(3, 2));
  EXPECT_EQ(Resources::Load<Texture>("Art/Missing"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("Art/Missing"), nullptr);
}

TEST_F(TextureLoadersTest, SceneFieldsNameResourceTexturesAndSprites) {
  ASSERT_TRUE(Files::WriteBytes(root + "/Art/Flag.png", TestPng()));
  auto node = nlohmann::json::parse(R"({"name": "Holder", "components": [
      {"type": "TextureHolderProbe", "texture": {"asset": "Art/Flag"},
       "sprite": {"asset": "Art/Flag"}}]})");
  Scene scratch("scratch", Scene::Kind::Detached);
  // No package is passed, so the asset names are looked up as paths in the resource folder.
  SceneObject* o = SceneDescription::BuildTree(node, scratch, "holder.json");
  ASSERT_NE(o, nullptr);
  auto* holder = o->GetComponent<TextureHolder>();
  ASSERT_NE(holder->texture, nullptr);
  EXPECT_EQ(holder->texture->width(), 3);
  ASSERT_NE(holder->sprite, nullptr);
  // Both fields name the same path, so they must end up with one texture between them.
  EXPECT_EQ(holder->sprite->texture(), holder->texture);
}

TEST_F(TextureLoadersTest, PackagesHoldTexturesAndSpritesThatScenesName) {
  // One image file is listed twice, under two names and two types. The type of the entry decides
  // what is made from it.
  std::string manifest = R"({"assets": [
      {"name": "Flag", "type": "Texture", "path": "flag.png"},
      {"name": "FlagSprite", "type": "Sprite", "path": "flag.png"}]})";
  auto bundle = AssetBundle::LoadFromMemory(
      test_support::MakeZip({{"manifest.json", manifest}, {"flag.png", AsString(TestPng())}}),
      "art");
  ASSERT_NE(bundle, nullptr);
  auto texture = bundle->LoadAsset<Texture>("Flag");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name, "Flag");
  // Row 1 is the top one and blue, so a packaged image keeps the same orientation as one from the
  // resource folder.
  EXPECT_EQ(texture->GetPixel32(0, 1), Color32(0, 0, 255, 255));
  auto sprite = bundle->LoadAsset<Sprite>("FlagSprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 3, 2));

  auto node = nlohmann::json::parse(R"({"name": "Holder", "components": [
      {"type": "TextureHolderProbe", "texture": {"asset": "Flag"},
       "sprite": {"asset": "FlagSprite"}}]})");
  Scene scratch("scratch", Scene::Kind::Detached);
  SceneObject* o = SceneDescription::BuildTree(node, scratch, "holder.json", bundle.get());
  ASSERT_NE(o, nullptr);
  // `texture` and `sprite` are still held here, so equal pointers show that the scene received the
  // package's own objects and not new copies.
  EXPECT_EQ(o->GetComponent<TextureHolder>()->texture, texture);
  EXPECT_EQ(o->GetComponent<TextureHolder>()->sprite, sprite);
}

TEST_F(TextureLoadersTest, TruncatedImagesLogAnErrorAndLoadNothing) {
  std::vector<uint8_t> png = TestPng();
  // Half of the file is left: the start still looks like a PNG, but the image data is incomplete.
  png.resize(png.size() / 2);
  ASSERT_TRUE(Files::WriteBytes(root + "/Art/Cut.png", png));
  {
    // The inner scope ends this capture before the package part starts its own.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Texture>("Art/Cut"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Texture 'Art/Cut' cannot be decoded"));
    // A sprite needs its texture, so it fails along with it instead of coming back without an
    // image.
    EXPECT_EQ(Resources::Load<Sprite>("Art/Cut"), nullptr);
  }
  std::string manifest = R"({"assets": [{"name": "Cut", "type": "Texture", "path": "cut.png"}]})";
  auto bundle = AssetBundle::LoadFromMemory(
      test_support::MakeZip({{"manifest.json", manifest}, {"cut.png", AsString(png)}}), "broken");
  // A damaged image does not stop the package from opening. It fails only when that entry is
  // loaded, and the error names both the entry and the package.
  ASSERT_NE(bundle, nullptr);
  LogCapture log;
  EXPECT_EQ(bundle->LoadAsset<Texture>("Cut"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "'Cut' of the package broken cannot be decoded"));
}

// A template's images are made ahead, in parallel, by the template's load (sync or async):
// afterwards the package hands out those very objects, and a broken image still loads
// nothing and is reported once, when it is asked for.
TEST_F(TextureLoadersTest, TemplateLoadsMakeTheImagesTheyNameAhead) {
  std::vector<uint8_t> cut = TestPng();
  cut.resize(cut.size() / 2);
  std::string manifest = R"({"assets": [
      {"name": "Scene", "type": "Template", "path": "scene.json"},
      {"name": "Flag", "type": "Texture", "path": "flag.png"},
      {"name": "FlagSprite", "type": "Sprite", "path": "flag.png"},
      {"name": "Cut", "type": "Texture", "path": "cut.png"},
      {"name": "BrokenScene", "type": "Template", "path": "broken.json"}]})";
  std::string scene = R"({"name": "Holder", "components": [
      {"type": "TextureHolderProbe", "texture": {"asset": "Flag"},
       "sprite": {"asset": "FlagSprite"}}]})";
  std::string broken = R"({"name": "Broken", "components": [
      {"type": "TextureHolderProbe", "texture": {"asset": "Cut"}}]})";
  // Each pass opens a new package, so the async pass cannot be served by objects that the sync
  // pass made.
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "async" : "sync");
    auto bundle =
        AssetBundle::LoadFromMemory(test_support::MakeZip({{"manifest.json", manifest},
                                                           {"scene.json", scene},
                                                           {"broken.json", broken},
                                                           {"flag.png", AsString(TestPng())},
                                                           {"cut.png", AsString(cut)}}),
                                    "art");
    ASSERT_NE(bundle, nullptr);
    LogCapture log;
    std::shared_ptr<Template> made;
    if (async) {
      auto request = bundle->LoadAssetAsync<Template>("Scene");
      // The wait steps no frames, so the request has to finish without the world being advanced.
      while (!request->isDone()) {
      }
      made = request->Get<Template>();
    } else {
      made = bundle->LoadAsset<Template>("Scene");
    }
    ASSERT_NE(made, nullptr);
    // Counted before anything else is loaded, so it covers only the template and the images made
    // ahead for it.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    Scene scratch("scratch", Scene::Kind::Detached);
    SceneObject* o = made->Build(scratch);
    ASSERT_NE(o, nullptr);
    auto* holder = o->GetComponent<TextureHolder>();
    ASSERT_NE(holder->texture, nullptr);
    // Loading by name now must return the object that the template already holds. A second decode
    // would give an equal image at another address.
    EXPECT_EQ(holder->texture, bundle->LoadAsset<Texture>("Flag"));
    EXPECT_EQ(holder->texture->GetPixel32(0, 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(holder->sprite, bundle->LoadAsset<Sprite>("FlagSprite"));

    LogCapture brokenLog;
    // The result is ignored on purpose, since this part is only about how often the broken image
    // is reported.
    bundle->LoadAsset<Template>("BrokenScene");
    // The decoder's error, the loader's and the template's, each once: the worker was quiet.
    EXPECT_EQ(brokenLog.Count(LogType::Error), 3);
    EXPECT_TRUE(brokenLog.Contains(LogType::Error, "'Cut' of the package art cannot be decoded"));
  }
}

}  // namespace
}  // namespace engine
