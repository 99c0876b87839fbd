// Scene layouts: the template, strips and sounds a layout expands to, and the layouts that
// are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "demo_content/builder/package_recipe.h"
#include "demo_content/builder/scene_layout.h"

namespace {

using demo_content::ExpandSceneLayout;
using demo_content::PackageRecipe;
using nlohmann::json;

// Wraps one object in the template name and component list that the tests here share. The object
// lands at index 0 of "objects", which is why the expected error paths begin with /objects/0.
json Layout(json object) {
  return {{"template", "SceneX"},
          {"components", json::array({{{"type", "SomeManager"}}})},
          {"objects", json::array({object})}};
}

// Looks through the direct children only, not deeper. The result points into node, so it is valid
// only while that JSON lives and its arrays are not changed. The key "children" must exist, since
// reading a missing key of a const json is undefined; a name without a match gives nullptr.
const json* Child(const json& node, const std::string& name) {
  for (const json& c : node["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

// Works like Child, but matches the "type" of a node's components and returns the first one of
// that type.
const json* ComponentOf(const json& node, const std::string& type) {
  for (const json& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(SceneLayoutTest, AnimationsBecomeFrameRangesOfOneCaptionedStrip) {
  PackageRecipe r;
  ExpandSceneLayout(Layout({{"name", "Zibbo"},
                            {"at", {10, 20}},
                            {"strip",
                             {{"size", {100, 80}},
                              {"anims",
                               {{{"name", "sleep"}, {"frames", 4}, {"loop", true}},
                                {{"name", "dream"}, {"frames", 3}, {"next", "sleep"}}}}}},
                            {"sound", {{"kind", "tone"}, {"seconds", 0.8}, {"loop", true}}}}),
                    "layout.json", r);
  ASSERT_EQ(r.strips.size(), 1u);
  // The strip is named after the template and the object, joined by an underscore. Its 7 frames
  // are the 4 of sleep followed by the 3 of dream, and the captions count from 1 again in each
  // animation.
  EXPECT_EQ(r.strips[0].name, "SceneX_Zibbo");
  EXPECT_EQ(r.strips[0].frames, 7);
  EXPECT_EQ(r.strips[0].frameCaptions.front(), "sleep 1");
  EXPECT_EQ(r.strips[0].frameCaptions.back(), "dream 3");
  // The sound clip first, then the template.
  ASSERT_EQ(r.assets.size(), 2u);
  EXPECT_EQ(r.assets[0].name, "snd_Zibbo");
  EXPECT_FLOAT_EQ(r.assets[0].seconds, 0.8f);
  json tree = json::parse(r.assets[1].inlineText);
  EXPECT_EQ(tree["name"], "SceneX");
  ASSERT_NE(Child(tree, "SceneDatabase"), nullptr);
  const json* zibbo = Child(tree, "Zibbo");
  ASSERT_NE(zibbo, nullptr);
  // The layout gives only x and y; the template gets a third coordinate of 0.
  EXPECT_EQ((*zibbo)["transform"]["position"], json({10, 20, 0}));
  const json* animator = ComponentOf(*zibbo, "SpriteAnimator");
  ASSERT_NE(animator, nullptr);
  // A loop cycles start .. end - 1; a one-shot ends on its end frame.
  EXPECT_EQ((*animator)["animations"][0]["startFrame"], 0);
  // Sleep loops over frames 0 to 3, so its end is 4, one past the last. Dream is a one-shot of 3
  // frames starting at 4, so its end is 4 + 3 - 1 = 6, the last frame itself.
  EXPECT_EQ((*animator)["animations"][0]["endFrame"], 4);
  EXPECT_EQ((*animator)["animations"][1]["startFrame"], 4);
  EXPECT_EQ((*animator)["animations"][1]["endFrame"], 6);
  EXPECT_EQ((*animator)["animations"][1]["nextAnimation"], "sleep");
  // The layout names no collider, yet the object gets a box with the size of its strip.
  EXPECT_EQ((*ComponentOf(*zibbo, "BoxCollider2D"))["size"], json({100, 80}));
  EXPECT_EQ((*ComponentOf(*zibbo, "AudioSource"))["loop"], true);

  // Pages are bound to the atlas database once the package knows them.
  demo_content::BindAtlasPages(tree, {"textureImage0", "textureImage1"});
  EXPECT_EQ((*ComponentOf(*Child(tree, "SceneDatabase"), "SpriteDatabaseComponent"))["textures"]
                .size(),
            2u);
}

TEST(SceneLayoutTest, BadLayoutsAreRefusedWithTheirPath) {
  struct Case {
    const char* what;
    json object;
    // A fragment to be found in the message, not the whole message.
    const char* path;
  } cases[] = {
      {"unknown field", {{"name", "A"}, {"colour", "#fff"}}, "/objects/0/colour"},
      {"slash in a name", {{"name", "A/B"}}, "/objects/0/name"},
      {"circle without a picture", {{"name", "A"}, {"collider", "circle"}}, "/objects/0/collider"},
      {"unknown sound", {{"name", "A"}, {"sound", {{"kind", "roar"}}}}, "/objects/0/sound/kind"},
      {"empty animation list", {{"name", "A"}, {"strip", {{"anims", json::array()}}}},
       "/objects/0/strip/anims"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageRecipe r;
    try {
      ExpandSceneLayout(Layout(c.object), "layout.json", r);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
    }
  }
  // Two objects pictured under one strip name would lose one of the pictures.
  PackageRecipe r;
  json twice = Layout({{"name", "A"}, {"strip", json::object()}});
  // By the naming checked above, both objects would yield the strip SceneX_A.
  twice["objects"].push_back({{"name", "A"}, {"strip", json::object()}});
  EXPECT_THROW(ExpandSceneLayout(twice, "layout.json", r), std::runtime_error);
}

}  // namespace
