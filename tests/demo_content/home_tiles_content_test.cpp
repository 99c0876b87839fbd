// The home configuration's content: the tile copies packed with the app for the hosts agree
// with the package's tiles (their banners too), and every package key a tile's download
// asks for is in the demo catalogue, so no tile sends the gallery round the error panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/bundles_data_manager.h"
#include "demo_content/builder/content_builder.h"
#include "demo_content/builder/placeholder_art.h"
#include "engine/platform/screen.h"
#include "engine/render/image.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

// A missing or unreadable file leaves the stream failed, so the parse throws and the test fails
// there, before any empty value can be compared.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Binary mode keeps the PNG bytes free of newline translation. A missing file reads as an empty
// string, which shows up as a mismatch in the comparison.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns a reference into its argument. When that is a temporary from ReadJson, copy the result
// or use it within the same expression, as the callers below do.
const nlohmann::json& Tile(const nlohmann::json& asset) { return asset["components"][0]; }

TEST(HomeTilesContent, ThePackedTileCopiesAgreeWithThePackageTiles) {
  const fs::path package = kRoot / "demo_content/packages/HomeConfig";
  const nlohmann::json recipe = ReadJson(package / "recipe.json");
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(kRoot / "app/resources/Tiles")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++copies;
    const nlohmann::json copy = Tile(ReadJson(entry.path()));
    // The original is found by file name alone, so each packed tile needs a namesake in the
    // package folder. Package tiles without a packed copy are not looked at here.
    const nlohmann::json original = Tile(ReadJson(package / entry.path().filename()));
    for (const char* field : {"internalId", "sceneName", "contentName", "contentDescription",
                              "contentType", "tileWidth", "order", "creditsTitle"})
      EXPECT_EQ(copy[field], original[field]) << field;
    ASSERT_EQ(copy["contentPreview"].size(), original["contentPreview"].size());

    // The copy's pictures are the package's, as the builder renders them.
    std::vector<std::pair<std::string, std::string>> pictures{
        {copy["contentBannerUnlocked"]["asset"], original["contentBannerUnlocked"]["asset"]}};
    for (size_t i = 0; i < copy["contentPreview"].size(); ++i)
      pictures.emplace_back(copy["contentPreview"][i]["asset"], original["contentPreview"][i]["asset"]);
    // The first name is a path under app/resources without its extension, the second the name of
    // an asset in the package's recipe.
    for (const auto& [packed, inPackage] : pictures) {
      const nlohmann::json* asset = nullptr;
      for (const auto& a : recipe["assets"])
        if (a["name"] == inPackage) asset = &a;
      ASSERT_NE(asset, nullptr) << inPackage;
      EXPECT_EQ((*asset)["type"], "Sprite");
      auto recipes = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
      ASSERT_TRUE(recipes);
      for (const auto& r : *recipes)
        if (r.key == "HomeConfig")
          for (const auto& a : r.assets)
            if (a.name == inPackage) {
              // The picture is rendered and encoded afresh and compared byte for byte, so a change
              // to the shape, the renderer or the encoder fails here until the packed file is
              // written again.
              auto png = engine::EncodePng(demo_content::PlaceholderArt::RenderShape(*a.image));
              EXPECT_EQ(ReadBytes(kRoot / "app/resources" / (packed + ".png")),
                        std::string(png.begin(), png.end()))
                  << packed << " is behind its recipe";
            }
    }
  }
  // Without this count an empty Tiles folder would pass, since the loop would have nothing to
  // check.
  EXPECT_GE(copies, 9) << "the eight shown tiles and the gift";
}

TEST(HomeTilesContent, EveryKeyOfEveryTileIsInTheCatalogueOnNarrowAndWideScreens) {
  auto recipes = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
  ASSERT_TRUE(recipes);
  std::set<std::string> keys;
  for (const auto& r : *recipes) keys.insert(r.key);
  const nlohmann::json home = ReadJson(kRoot / "demo_content/packages/HomeConfig/HomeConfig.json");
  ASSERT_FALSE(Tile(home)["content"].empty());
  std::vector<std::string> ids{"Gift01"};
  for (const auto& ref : Tile(home)["content"]) ids.push_back(ref["asset"]);
  // At a height of 800 these widths give aspect ratios of 1.6 and 2.4.
  for (int width : {1280, 1920}) {
    BundlesDataManager::ResetForTests();
    engine::Screen::SetResolution(width, 800);
    for (const std::string& file : ids) {
      const std::string id =
          Tile(ReadJson(kRoot / "demo_content/packages/HomeConfig" / (file + ".json")))["internalId"];
      // A tile without a row of keys gives null and has nothing to check.
      if (const auto* row = BundlesDataManager::GetSceneBundleKeys(id))
        for (const std::string& key : *row) EXPECT_TRUE(keys.count(key)) << id << ": " << key;
    }
  }
  // The resolution and the manager are global, so both are put back for the tests that run later
  // in the same process.
  BundlesDataManager::ResetForTests();
  engine::Screen::SetResolution(1280, 800);
}

}  // namespace
