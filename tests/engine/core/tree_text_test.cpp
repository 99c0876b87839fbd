/*
 * Checks the nesting limit that ParseJson and ParseXml put on text, and how its error reaches the
 * loaders built on them. The first two tests call the parsers directly, on both sides of the limit
 * and far beyond it. The last one sends over-deep documents through scene files and asset bundles
 * and expects a logged error with the name of the file, not a crash.
 */
#include "engine/core/tree_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim_types.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/support/deep_text.h"
#include "tests/support/zip_builder.h"

namespace {

using engine::LogCapture;
using engine::LogType;

// The shared wording of both parsers, also used as the tail of the loader messages below, so a
// change of text shows up in all three tests.
const char* const kTooDeep = "nesting deeper than 256 levels";

// Repeats the opening text, then the innermost value, then the closing text. Nested(2, "[", "]",
// "1") gives [[1]]. When the opening text holds two brackets, each repeat counts as two levels.
std::string Nested(int levels, const std::string& open, const std::string& close,
                   const std::string& innermost = "") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += innermost;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

TEST(TreeTextTest, JsonNestsAtMost256Levels) {
  struct Case {
    const char* name;
    std::string text;
    bool parses;
  };
  // Arrays and objects count towards the same limit: 129 repeats of an object holding an array
  // make 258 levels. The unclosed text is also a syntax error, but the limit is reached long
  // before its end, so the depth error must win.
  const Case cases[] = {
      {"256 arrays", Nested(256, "[", "]"), true},
      {"256 objects", Nested(256, "{\"a\": ", "}", "1"), true},
      {"257 arrays", Nested(257, "[", "]"), false},
      {"258 objects and arrays", Nested(129, "{\"a\": [", "]}", "1"), false},
      {"a scene tree 10,500 objects deep", test_support::DeepSceneJson(10500), false},
      {"unclosed, 100,000 deep", std::string(100000, '['), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<nlohmann::json> parsed = engine::ParseJson(c.text, error);
    EXPECT_EQ(parsed.has_value(), c.parses);
    if (!c.parses) {
      EXPECT_EQ(error, kTooDeep);
    }
  }
  std::string error;
  EXPECT_FALSE(engine::ParseJson("{\n  \"a\": }", error));
  // Searching backwards from position 0 tests for a prefix. In the second line, two spaces, "a" in
  // quotes, the colon and a space take columns 1 to 7, which puts the brace at column 8.
  EXPECT_EQ(error.rfind("syntax error at line 2, column 8", 0), 0u) << error;
  // Well-formed JSON, but the number is beyond the range of a double, so it must fail instead of
  // becoming infinity.
  EXPECT_FALSE(engine::ParseJson("[1e999]", error));
  EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

TEST(TreeTextTest, XmlNestsAtMost256Elements) {
  struct Case {
    const char* name;
    std::string text;
    bool parses;
  };
  // DeepXml adds the root element: n nested elements make n + 1 levels.
  const Case cases[] = {
      {"256 levels", test_support::DeepXml(255), true},
      {"257 levels", test_support::DeepXml(256), false},
      {"87,000 levels", test_support::DeepXml(87000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document for each case, so the check for an empty one below cannot be affected by
    // the case before.
    pugi::xml_document document;
    std::string error;
    EXPECT_EQ(engine::ParseXml(document, c.text, error), c.parses);
    if (c.parses) continue;
    EXPECT_EQ(error, kTooDeep);
    EXPECT_FALSE(document.first_child()) << "nothing of a refused document is kept";
  }
  pugi::xml_document document;
  std::string error;
  // The closing tag of r arrives while a is still open. This error is about syntax, so it gives an
  // offset and not the depth message.
  EXPECT_FALSE(engine::ParseXml(document, "<r><a></r>", error));
  EXPECT_NE(error.find(" at offset "), std::string::npos) << error;
}

TEST(TreeTextTest, DeepJsonFilesAreLoadErrorsNamingTheFile) {
  engine::testing::World world;
  // Done before the bundle below, which has an AnimatorController among its assets.
  engine::RegisterAnimTypes(engine::TypeRegistry::Global());
  const std::string deep = test_support::DeepSceneJson(10500);
  LogCapture log;

  const std::string scene = world.dataDir() + "/Deep.json";
  ASSERT_TRUE(engine::Files::WriteText(scene, deep));
  EXPECT_FALSE(engine::SceneDescription::ParseFile(scene));
  EXPECT_TRUE(log.Contains(LogType::Error, scene + ": JSON " + kTooDeep));

  // The manifest itself is shallow and valid; only the entries it points to are too deep. The last
  // one repeats an object holding an array 300 times, which makes 600 levels.
  auto bundle = engine::AssetBundle::LoadFromMemory(
      test_support::MakeZip({{"manifest.json",
                              R"({"assets": [{"name": "T", "type": "Template", "path": "t.json"},
                           {"name": "D", "type": "DataAsset", "path": "d.json"},
                           {"name": "A", "type": "AnimatorController", "path": "a.json"}]})"},
                             {"t.json", deep},
                             {"d.json", deep},
                             {"a.json", Nested(300, "{\"states\": [", "]}")}}),
      "pack");
  // The bundle opens despite its bad entries, because their errors appear only when the asset is
  // loaded.
  ASSERT_TRUE(bundle);
  EXPECT_FALSE(bundle->LoadAsset<engine::Template>("T"));
  EXPECT_FALSE(bundle->LoadAsset<engine::DataAsset>("D"));
  EXPECT_FALSE(bundle->LoadAsset<engine::AnimatorController>("A"));
  for (const char* file : {"pack/t.json", "pack/d.json", "pack/a.json"})
    EXPECT_TRUE(log.Contains(LogType::Error, file + std::string(": not valid JSON: ") + kTooDeep))
        << file;

  // Here the manifest is the deep document, so there is no bundle at all.
  EXPECT_FALSE(engine::AssetBundle::LoadFromMemory(
      test_support::MakeZip({{"manifest.json", "{\"assets\": " + deep + "}"}}), "nested"));
  EXPECT_TRUE(log.Contains(LogType::Error,
                           std::string("nested/manifest.json: not valid JSON: ") + kTooDeep));
}

}  // namespace
