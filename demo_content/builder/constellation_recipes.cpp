/*
 * Expands one small JSON record into a series of engine packages, each holding a star
 * constellation. For every number from 1 to count, Expand seeds its own generator, scatters stars,
 * links them, builds the template trees as JSON and collects them with pictures, animator
 * controllers and a sound in a PackageRecipe. The pieces refer to each other by name (child names
 * such as "S1", asset names such as "Line"), so a name changed in one place must change in all.
 * The same record gives the same recipes on every run.
 */
#include "demo_content/builder/constellation_recipes.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace demo_content {
namespace {

// Package n takes entry n - 1, and the length of the array is the upper limit for count.
// Reordering entries renames the constellations of existing packages.
const char* const kNames[] = {
    "Big Kite",    "Little Boat", "Sleepy Cat",  "Tall Tree",  "Flying Fish", "Round Moon",
    "Happy Snail", "Paper Plane", "Old Lantern", "Blue Whale", "Small Bell",  "Night Owl",
    "Red Fox",     "Long Bridge", "Star Crown",  "Green Frog", "Quiet Mouse", "Rocket",
    "Teapot",      "Windmill",    "Umbrella",    "Bicycle",    "Butterfly",   "Snowman",
    "Lighthouse",  "Dragonfly",   "Hot Balloon", "Turtle",     "Violin",      "Acorn",
    "Penguin",     "Seahorse",    "Castle",      "Feather",    "Crab",        "Spinning Top",
    "Giraffe",     "Comet",       "Rabbit",      "Ship Wheel"};

// A small deterministic generator: the same seed gives the same sky on every machine.
struct Draw {
  uint64_t state;
  uint32_t Next() {
    // The arithmetic wraps modulo 2^64. Only the top 31 bits are returned, because the low bits of
    // such a generator repeat after short periods.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  // hi is exclusive and must be greater than lo, or the modulus would be zero: Range(4, 8) gives 4
  // to 7.
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo));
  }
};

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

AssetRecipe Inline(const std::string& name, const nlohmann::json& tree) {
  AssetRecipe a;
  a.name = name;
  a.type = "Template";
  a.source = name + ".json";
  // nlohmann::json keeps object keys sorted, so an equal tree is dumped to equal text in every
  // build.
  a.inlineText = tree.dump(1) + "\n";
  return a;
}

AssetRecipe Picture(const std::string& name, const std::string& shape, engine::Color32 color, int w,
                    int h, const std::string& label, float labelAt = 0.5f) {
  AssetRecipe a;
  a.name = name;
  a.type = "Sprite";
  ShapeSpec spec;
  // Any shape other than "circle" becomes a rectangle.
  spec.kind = shape == "circle" ? ShapeKind::Circle : ShapeKind::Rectangle;
  spec.color = color;
  spec.width = w;
  spec.height = h;
  spec.label = label;
  spec.labelAt = labelAt;
  spec.margin = 2;
  a.image = spec;
  return a;
}

AssetRecipe FromFile(const std::string& name, const std::string& type, const std::string& file) {
  AssetRecipe a;
  a.name = name;
  a.type = type;
  a.source = file;
  return a;
}

}  // namespace

std::vector<PackageRecipe> ConstellationRecipes::Expand(const nlohmann::json& record,
                                                        const std::string& sourceDir) {
  if (!record.is_object() || !record.contains("count") || !record.contains("seed") ||
      !record.contains("keyPrefix"))
    throw std::runtime_error("/constellations: expected count, seed and keyPrefix");
  // A field of the wrong type makes get throw nlohmann's own exception, which also derives from
  // std::exception.
  const int count = record["count"].get<int>();
  if (count < 1 || count > static_cast<int>(std::size(kNames)))
    throw std::runtime_error("/constellations/count: 1 to " + std::to_string(std::size(kNames)));
  const std::string prefix = record["keyPrefix"].get<std::string>();
  const int version = record.value("version", 1);
  std::vector<PackageRecipe> out;
  for (int n = 1; n <= count; ++n) {
    // Each package starts from its own state: seed 1 and n = 2 give 1000005. Raising count
    // therefore leaves the earlier skies unchanged. The draws must also keep their order, first
    // the star count and then x and y for each try.
    Draw draw{record["seed"].get<uint64_t>() * 1000003ull + static_cast<uint64_t>(n)};
    const int real = draw.Range(4, 8);
    // Packages 3, 6, 9 and so on get one extra star, the placeholder, which is always the last in
    // the list.
    const bool placeholder = n % 3 == 0;
    // Stars spread over the sky, never closer than 120 units, left of the radar.
    std::vector<std::pair<int, int>> at;
    // A position too close to an earlier star costs a try. The limit of 2000 guarantees an end, at
    // the price of possibly fewer stars, so everything below counts from at.size() and not from
    // real.
    for (int tries = 0; static_cast<int>(at.size()) < real + (placeholder ? 1 : 0) && tries < 2000;
         ++tries) {
      int x = draw.Range(-460, 300), y = draw.Range(-250, 220);
      bool clear = true;
      for (auto [px, py] : at) clear = clear && std::hypot(px - x, py - y) >= 120;
      if (clear) at.push_back({x, y});
    }
    const int stars = static_cast<int>(at.size());
    // A path through the stars in order; the placeholder (the last one) joins the first two.
    std::vector<std::vector<int>> links(stars);
    auto join = [&](int a, int b) {
      // Each link is entered on both stars, so either end lists the other as its neighbour.
      links[a].push_back(b);
      links[b].push_back(a);
    };
    const int realStars = placeholder ? stars - 1 : stars;
    for (int i = 0; i + 1 < realStars; ++i) join(i, i + 1);
    // The placeholder closes the path into a ring. With five real stars, indices 0 to 4, the
    // placeholder is index 5 and links to 0 and 4, which become "S6", "S1" and "S5" in the tree.
    if (placeholder) {
      join(stars - 1, 0);
      join(stars - 1, realStars - 1);
    }
    nlohmann::json children = nlohmann::json::array();
    // The picture starts with alpha 0, so it is transparent until something changes its colour.
    // Its x of -80 is the middle of the range -460 to 300 that the stars are drawn from.
    children.push_back(
        {{"name", "FullImage"},
         {"transform", {{"position", {-80, -55, 4}}}},
         {"components",
          {{{"type", "SpriteRenderer"}, {"sprite", {{"asset", "Full"}}}, {"color", {1, 1, 1, 0}}},
           {{"type", "Animator"}, {"controller", {{"asset", "FullController"}}}}}}});
    for (int i = 0; i < stars; ++i) {
      nlohmann::json refs = nlohmann::json::array();
      // Indices count from 0 and child names from 1, so link j points to "S" + (j + 1). This must
      // match the names given to the children below.
      for (int j : links[i])
        refs.push_back({{"ref", "S" + std::to_string(j + 1)}, {"component", "Star"}});
      const bool isPlaceholder = placeholder && i == stars - 1;
      children.push_back(
          {{"name", "S" + std::to_string(i + 1)},
           {"transform", {{"position", {at[i].first, at[i].second, 0}}, {"scale", {1.8, 1.8, 1}}}},
           {"components",
            {{{"type", "SpriteRenderer"}, {"sprite", {{"asset", isPlaceholder ? "Small" : "Dot"}}}},
             {{"type", "BoxCollider2D"}, {"size", {50, 50}}},
             {{"type", "Animator"}, {"controller", {{"asset", "StarController"}}}},
             {{"type", "Star"}, {"isPlaceholder", isPlaceholder}, {"connectedStars", refs}}}}});
    }
    const std::string name = kNames[n - 1];
    // The asset names "Line" and "Sound" used here, like those in the children, must match the
    // assets pushed into the recipe below.
    nlohmann::json constellation = {
        {"name", "Item" + TwoDigits(n)},
        {"components",
         {{{"type", "Constellation"},
           {"constellationName", name},
           {"connectionTemplate", {{"asset", "Line"}}},
           {"fullImage", {{"ref", "FullImage"}, {"component", "Animator"}}}},
          {{"type", "AudioSource"}, {"playOnAwake", false}, {"clip", {{"asset", "Sound"}}}}}},
        {"children", children}};
    nlohmann::json line = {{"name", "Line"},
                           {"components",
                            {{{"type", "SpriteRenderer"},
                              {"sprite", {{"asset", "Bar"}}},
                              {"color", {0.85, 0.92, 1, 0.9}}},
                             {{"type", "StretchToPositions"}}}}};
    PackageRecipe r;
    // With the prefix "sky" and n = 7 the key is "sky07" and the file "sky07.bundle".
    r.key = prefix + TwoDigits(n);
    r.fileName = r.key + ".bundle";
    r.version = version;
    r.kind = PackageKind::EngineBundle;
    r.sourceDir = sourceDir;
    // The constellation has to stay the first asset of the package; the order of these calls is
    // the order in the recipe.
    r.assets.push_back(Inline("Item" + TwoDigits(n), constellation));
    r.assets.push_back(Inline("Line", line));
    r.assets.push_back(Picture("Dot", "circle", engine::Color32(235, 240, 255, 255), 40, 40, ""));
    r.assets.push_back(Picture("Small", "circle", engine::Color32(150, 160, 200, 255), 24, 24, ""));
    r.assets.push_back(Picture("Bar", "rectangle", engine::Color32(255, 255, 255, 255), 32, 6, ""));
    // The picture's name sits in a band below the stars' area, so no star covers it.
    r.assets.push_back(
        Picture("Full", "rectangle", engine::Color32(90, 110, 200, 150), 820, 600, name, 0.07f));
    r.assets.push_back(FromFile("StarController", "AnimatorController", "star_controller.json"));
    r.assets.push_back(FromFile("FullController", "AnimatorController", "full_controller.json"));
    AssetRecipe sound;
    sound.name = "Sound";
    sound.type = "AudioClip";
    sound.sound = SoundKind::Chime;
    // The pitch rises with the number, from 1.02 for the first package to 1.8 for the fortieth, so
    // each constellation chimes differently.
    sound.pitch = 1.0f + 0.02f * n;
    r.assets.push_back(sound);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace demo_content
