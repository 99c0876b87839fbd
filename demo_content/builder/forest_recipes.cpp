/*
 * Expands one seeded record into a package recipe per level, all in memory. Expand checks the
 * counts, then calls Level for each entry; Level draws the item colours and positions from a small
 * generator and builds the template tree, which is stored as inline JSON text with the strips,
 * pictures and sounds it names. Since the generator depends only on the seed and the level index,
 * equal records give equal recipes. The optional broken level is a normal one whose template text
 * is edited afterwards.
 */
#include "demo_content/builder/forest_recipes.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace demo_content {
namespace {

using nlohmann::json;

const char* const kThemes[] = {"Oak Wood",   "Pine Hill",  "Birch Glade",
                               "Mossy Dell", "Owl Hollow", "Fern Valley"};
// Twelve entries, like kColours: the largest level has 10 items and so 12 frames, which is the
// most these tables can serve without a repeat.
const char* const kThings[] = {"acorn", "mushroom", "apple", "bell", "leaf",  "feather",
                               "cone",  "berry",    "snail", "key",  "shell", "button"};
const engine::Color32 kColours[] = {
    {230, 80, 60, 255},  {250, 200, 40, 255},  {80, 160, 240, 255},  {200, 90, 220, 255},
    {250, 140, 30, 255}, {60, 200, 170, 255},  {240, 110, 170, 255}, {170, 120, 70, 255},
    {120, 220, 80, 255}, {245, 245, 245, 255}, {100, 110, 250, 255}, {250, 240, 150, 255}};
const ShapeKind kShapes[] = {ShapeKind::Circle, ShapeKind::Triangle, ShapeKind::Star,
                             ShapeKind::Rectangle};
constexpr int kScreenHeight = 800;
constexpr int kItemSize = 110;

// A 64-bit linear congruential generator. Unsigned overflow wraps by definition, so a given state
// yields the same sequence on every platform. Changing a constant, or adding a draw before
// existing ones, moves the items of levels already built.
struct Draw {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Keeps the top 31 bits, since the low bits of such a generator repeat after short periods.
    return static_cast<uint32_t>(state >> 33);
  }
  // lo is included and hi is not: Range(0, 12) gives 0 to 11. hi must be greater than lo, or the
  // modulus is zero or wraps.
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo));
  }
};

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

ShapeSpec Shape(ShapeKind kind, engine::Color32 colour, int w, int h, const std::string& label) {
  ShapeSpec s;
  s.kind = kind;
  s.color = colour;
  s.width = w;
  s.height = h;
  s.label = label;
  return s;
}

json Ref(const std::string& path, const char* component) {
  return json{{"ref", path}, {"component", component}};
}

// The reference finds the sprite database through the child object named "Database" that Level
// adds, so the two names must stay equal.
json Strip(const std::string& name, bool masked) {
  json r{{"type", "SpriteStripRenderer"},
         {"spriteStripName", name},
         {"spriteDatabaseComponent", Ref("Database", "SpriteDatabaseComponent")}};
  if (masked) {
    r["isStencilMasked"] = true;
    r["stencilMaskInteraction"] = 1;
    // Hidden until the level's set-up has drawn its pictures and fades them in.
    r["tint"] = {1, 1, 1, 0};
  }
  return r;
}

// The source name becomes the file's path in the package, while the text itself comes from
// inlineText and no file is read.
AssetRecipe Inline(const std::string& name, const json& tree) {
  AssetRecipe a;
  a.name = name;
  a.type = "Template";
  a.source = name + ".json";
  a.inlineText = tree.dump(1) + "\n";
  return a;
}

AssetRecipe Sound(const std::string& name, SoundKind kind, float pitch, float seconds = 0) {
  AssetRecipe a;
  a.name = name;
  a.type = "AudioClip";
  a.sound = kind;
  a.pitch = pitch;
  a.seconds = seconds;
  return a;
}

AssetRecipe Picture(const std::string& name, const ShapeSpec& spec) {
  AssetRecipe a;
  a.name = name;
  a.type = "Sprite";
  a.image = spec;
  return a;
}

// Expects at least one item, as the first frame is taken as the strip's shape. Throws when the
// items cannot be placed.
PackageRecipe Level(const std::string& key, int index, int items, bool eyes, uint64_t seed,
                    int version) {
  // Mixes the index into the seed so that levels differ: seed 1 starts level index 0 at 1000014
  // and index 1 at 1007933.
  Draw draw{seed * 1000003ull + static_cast<uint64_t>(index) * 7919ull + 11};
  const std::string theme = kThemes[index % 6];
  PackageRecipe r;
  r.key = key;
  r.fileName = key + ".bundle";
  r.version = version;
  r.kind = PackageKind::EngineBundle;

  // The items' pictures: each frame its own thing (or, for eyes, a group of eight frames
  // of one pair of eyes blinking), so no two items of a draw look alike.
  StripRecipe strip;
  strip.name = "Items";
  // Two frames more than items, so 4 items get 6 pictures, or 6 eye groups making 48 frames.
  const int frames = ForestRecipes::FrameCount(items);
  // Rotates the colours and things from level to level. This is the first draw, so the positions
  // below depend on it having been made.
  const int offset = draw.Range(0, 12);
  for (int f = 0; f < frames; ++f) {
    const engine::Color32 colour = kColours[(f + offset) % 12];
    if (eyes) {
      for (int k = 0; k < 8; ++k) {
        strip.frameShapes.push_back(Shape(ShapeKind::Circle, colour, kItemSize, kItemSize - 30,
                                          "eyes " + std::to_string(f)));
        strip.frameCaptions.push_back(k < 4 ? "open" : "blink");
      }
    } else {
      strip.frameShapes.push_back(
          Shape(kShapes[f % 4], colour, kItemSize, kItemSize, kThings[(f + offset) % 12]));
    }
  }
  // Counted from the list because an eye group adds eight frames where a plain picture adds one.
  strip.frames = static_cast<int>(strip.frameShapes.size());
  strip.shape = strip.frameShapes.front();
  r.strips.push_back(strip);
  StripRecipe leaves;
  leaves.name = "Leaves";
  leaves.shape = Shape(ShapeKind::Rectangle, {40, 120, 40, 230}, 1280, 90, "leaves");
  r.strips.push_back(leaves);
  StripRecipe pg;
  pg.name = "Character";
  pg.shape = Shape(ShapeKind::Triangle, {150, 90, 40, 255}, 170, 190, "owl");
  r.strips.push_back(pg);

  // Items spread over the picture, clear of the tray at the right and of each other.
  std::vector<std::pair<int, int>> at;
  // Tries random points and keeps those far enough from the ones already kept; the cap of 5000
  // ends the loop when a layout has no room left.
  for (int tries = 0; static_cast<int>(at.size()) < items && tries < 5000; ++tries) {
    // Separate declarators fix the order, x before y. As arguments of one call the two draws could
    // swap between compilers and change the layout.
    int x = draw.Range(-520, 330), y = draw.Range(-240, 250);
    bool clear = std::hypot(x + 440, y + 250) >= 190;  // the character's corner
    // Two 110-unit squares can overlap only when their centres are less than about 156 apart (110
    // times the square root of 2), so 170 leaves a gap in any direction.
    for (auto [px, py] : at) clear = clear && std::hypot(px - x, py - y) >= 170;
    if (clear) at.push_back({x, y});
  }
  if (static_cast<int>(at.size()) < items)
    throw std::runtime_error("level " + std::to_string(index + 1) + ": the items do not fit");

  json spawn = json::array();
  for (int i = 0; i < items; ++i) {
    json item{{"name", "Item" + std::to_string(i + 1)},
              {"transform", {{"position", {at[i].first, at[i].second, 0}}}},
              {"components",
               {{{"type", "MeshFilter"}},
                {{"type", "MeshRenderer"}},
                Strip("Items", true),
                {{"type", "BoxCollider2D"}, {"size", {kItemSize, kItemSize}}},
                {{"type", "Animator"}},
                {{"type", "AudioSource"}, {"playOnAwake", false}, {"clip", {{"asset", "TapNo"}}}},
                {{"type", "statusItem"},
                 {"tap_Ok", {{"asset", "TapOk"}}},
                 {"tap_No", {{"asset", "TapNo"}}}}}}};
    // Frames 8 to 15 are the second eye group: 8 to 11 are open and 12 to 15 blink.
    if (eyes)
      item["components"].push_back(
          {{"type", "SpriteAnimator"},
           {"fps", 8},
           {"play", false},
           {"animations",
            {{{"name", "blink"}, {"startFrame", 8}, {"endFrame", 15}, {"looped", true}}}}});
    spawn.push_back(item);
  }
  // The background sits at depth 20 and the leaves at -2, on either side of the items and the
  // character at 0.
  json children = json::array();
  children.push_back(
      {{"name", "Background"},
       {"transform", {{"position", {0, 0, 20}}}},
       {"components", {{{"type", "SpriteRenderer"}, {"sprite", {{"asset", "Forest"}}}}}}});
  children.push_back(
      {{"name", "leaves"},
       {"active", false},
       {"transform", {{"position", {0, -355, -2}}}},
       {"components",
        {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}, Strip("Leaves", false)}}});
  children.push_back(
      {{"name", "Animated_Pg"},
       {"transform", {{"position", {-440, -250, 0}}}},
       {"components",
        {{{"type", "MeshFilter"}},
         {{"type", "MeshRenderer"}},
         Strip("Character", false),
         {{"type", "BoxCollider2D"}, {"size", {170, 190}}},
         {{"type", "AudioSource"}, {"playOnAwake", false}, {"clip", {{"asset", "PgSound"}}}},
         {{"type", "FadePg"}}}}});
  children.push_back(
      {{"name", "Spawn_points"},
       {"components", {{{"type", "Randomizer"}, {"helpIndicator", {{"asset", "Hint"}}}}}},
       {"children", spawn}});
  // The page name here is provisional: BundleAssets hands this tree to BindAtlasPages with the
  // names of the pages really built.
  children.push_back({{"name", "Database"},
                      {"components",
                       {{{"type", "SpriteDatabaseComponent"},
                         {"configuration", {{"asset", "Database"}}},
                         {"textures", {{{"asset", "textureImage0"}}}}}}}});
  // Names count from 1 and positions from 0: index 2 is "Level03" at y 1600. The step equals the
  // 800-high "Forest" picture.
  const std::string name = "Level" + TwoDigits(index + 1);
  json level{{"name", name},
             {"transform", {{"position", {0, kScreenHeight * index, 0}}}},
             {"children", children}};
  json hint{{"name", "Hint"},
            {"components",
             {{{"type", "SpriteRenderer"}, {"sprite", {{"asset", "HintGlow"}}}},
              {{"type", "IndicatorScript"}, {"autoDestroyTime", 2.5}, {"fadeTime", 0.5}}}}};
  // The level template must be the first asset; Expand edits it through assets.front() for the
  // broken level.
  r.assets.push_back(Inline(name, level));
  r.assets.push_back(Inline("Hint", hint));
  // The red channel rises by 12 a level, from 30 to 90 at index 5, well inside a byte.
  r.assets.push_back(Picture(
      "Forest", Shape(ShapeKind::Rectangle, {static_cast<uint8_t>(30 + 12 * index), 90, 50, 255},
                      1280, 800, theme)));
  r.assets.push_back(
      Picture("HintGlow", Shape(ShapeKind::Star, {255, 255, 120, 200}, 170, 170, "look!")));
  r.assets.push_back(Sound("TapOk", SoundKind::Chime, 1.0f + 0.05f * index));
  r.assets.push_back(Sound("TapNo", SoundKind::Noise, 0.6f, 0.2f));
  r.assets.push_back(Sound("PgSound", SoundKind::Chirp, 0.8f + 0.1f * index, 0.4f));
  return r;
}

}  // namespace

std::vector<PackageRecipe> ForestRecipes::Expand(const json& record, const std::string& sourceDir) {
  if (!record.is_object() || !record.contains("seed") || !record.contains("keyPrefix") ||
      !record.contains("items") || !record["items"].is_array())
    throw std::runtime_error("/forestLevels: expected seed, keyPrefix and items");
  const std::string prefix = record["keyPrefix"].get<std::string>();
  const int version = record.value("version", 1);
  // Counts from 0, so 2 selects the level whose key ends in "03"; the default -1 matches no level.
  const int eyeLevel = record.value("eyeLevel", -1);
  const uint64_t seed = record["seed"].get<uint64_t>();
  std::vector<PackageRecipe> out;
  const int count = static_cast<int>(record["items"].size());
  // Six is also the number of themes, so no two levels of a record share one.
  if (count < 1 || count > 6) throw std::runtime_error("/forestLevels/items: 1 to 6 levels");
  for (int i = 0; i < count; ++i) {
    int items = record["items"][i].get<int>();
    // The upper limit keeps items + 2 within the twelve colours and things.
    if (items < 3 || items > 10)
      throw std::runtime_error("/forestLevels/items: 3 to 10 items a level");
    out.push_back(Level(prefix + TwoDigits(i + 1), i, items, i == eyeLevel, seed, version));
    out.back().sourceDir = sourceDir;
  }
  if (record.contains("brokenKey")) {
    // A level that cannot be played (two items): the game must pass over it.
    PackageRecipe broken =
        Level(record["brokenKey"].get<std::string>(), 1, 3, false, seed, version);
    // The recipe holds the template as text, so it is parsed, edited and written back. Level is
    // asked for three items and the last one is erased, which leaves two, below the minimum
    // checked above.
    json level = json::parse(broken.assets.front().inlineText);
    for (auto& child : level["children"])
      if (child["name"] == "Spawn_points") child["children"].erase(child["children"].size() - 1);
    broken.assets.front().inlineText = level.dump(1) + "\n";
    // Keeps this package apart from the playable ones, as content for tests.
    broken.testOnly = true;
    broken.sourceDir = sourceDir;
    out.push_back(std::move(broken));
  }
  return out;
}

}  // namespace demo_content
