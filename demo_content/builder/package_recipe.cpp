/*
 * Turns a package folder's recipe.json into a PackageRecipe, or into none plus one logged error.
 * Small readers each take a JSON object, a field name and the path so far; they check presence,
 * type and range and throw RecipeError with the full path of the bad field. Readers for strips,
 * assets and clips are built from them, and ReadPackageRecipe runs them in order and catches the
 * error. The order matters: the kind decides the default file name, the scene layout is expanded
 * once the listed strips and assets are in, and the checks across fields come last.
 */
#include "demo_content/builder/package_recipe.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "demo_content/builder/mesh_primitives.h"
#include "demo_content/builder/scene_layout.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "engine/text/text_case.h"

namespace demo_content {
namespace {

using nlohmann::json;

// Its text starts with the JSON path of the fault; the file name is put in front where it is
// caught. The outer handler in ReadPackageRecipe catches this type alone, so errors from the JSON
// library or the layout code have to be rethrown as it to end in a log line.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Typos in a recipe would otherwise silently give default content.
void CheckKeys(const json& j, const std::string& where,
               std::initializer_list<const char*> allowed) {
  // Refusing anything but an object here also protects the readers that follow: they call
  // contains() and index by name, which make sense on an object only. An empty path is shown as
  // "/".
  if (!j.is_object()) throw RecipeError((where.empty() ? "/" : where) + ": expected an object");
  std::set<std::string> names(allowed.begin(), allowed.end());
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!names.count(it.key())) throw RecipeError(where + "/" + it.key() + ": unknown field");
}

// A field without a fallback is required. A field present with the value null is not missing: it
// fails the type check and does not get the fallback.
std::string String(const json& j, const char* name, const std::string& where,
                   std::optional<std::string> fallback = std::nullopt) {
  // The test comes before any indexing because operator[] on a const json object must not be given
  // a key that is absent.
  if (!j.contains(name)) {
    if (fallback) return *fallback;
    throw RecipeError(where + "/" + name + ": missing");
  }
  if (!j[name].is_string()) throw RecipeError(where + "/" + name + ": expected a string");
  return j[name].get<std::string>();
}

// Both bounds are inclusive. The fallback is returned as it is, without the range check.
int Int(const json& j, const char* name, const std::string& where, int fallback, int min, int max) {
  if (!j.contains(name)) return fallback;
  // A number written with a fraction counts as a float in the JSON library, so 2.0 is refused as
  // well as 2.5.
  if (!j[name].is_number_integer()) throw RecipeError(where + "/" + name + ": expected an integer");
  // Read as 64 bits so that the range check sees the real value: 4294967297 narrowed to int first
  // would come out as 1 and pass.
  const int64_t v = j[name].get<int64_t>();
  if (v < min || v > max)
    throw RecipeError(where + "/" + name + ": must lie in " + std::to_string(min) + ".." +
                      std::to_string(max));
  return static_cast<int>(v);
}

bool Bool(const json& j, const char* name, const std::string& where, bool fallback) {
  if (!j.contains(name)) return fallback;
  // Numbers do not stand in for booleans: 0 and 1 are refused.
  if (!j[name].is_boolean()) throw RecipeError(where + "/" + name + ": expected true or false");
  return j[name].get<bool>();
}

engine::Color32 ColorField(const json& j, const char* name, const std::string& where,
                           engine::Color32 fallback) {
  if (!j.contains(name)) return fallback;
  // A value that is no string and a string that is no colour both become none here, so one message
  // covers the two cases.
  auto c = j[name].is_string() ? ParseHexColor(j[name].get<std::string>()) : std::nullopt;
  if (!c) throw RecipeError(where + "/" + name + ": expected \"#rrggbb\" or \"#rrggbbaa\"");
  return *c;
}

// Writes to width and height only after the whole value has passed; without a "size" field both
// keep the defaults the caller put there.
void Size(const json& j, const std::string& where, int& width, int& height) {
  if (!j.contains("size")) return;
  const json& s = j["size"];
  // The order of the tests counts: array and length are settled before s[0] and s[1] are touched,
  // and their type before they are read as int.
  if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
      s[0].get<int>() < 1 || s[1].get<int>() < 1 || s[0].get<int>() > 2048 ||
      s[1].get<int>() > 2048)
    throw RecipeError(where + "/size: expected [width, height], each 1..2048");
  width = s[0].get<int>();
  height = s[1].get<int>();
}

// Shared by strips and picture assets, whose shape fields lie directly in their own object and not
// in a nested one. It does not call CheckKeys, so a field added here must also be added to the key
// lists in Strip and Asset.
ShapeSpec Shape(const json& j, const std::string& where, const std::string& defaultLabel) {
  ShapeSpec spec;
  const std::string kind = String(j, "shape", where, "rectangle");
  auto parsed = ParseShapeKind(kind);
  if (!parsed)
    throw RecipeError(where + "/shape: '" + kind + "' is not rectangle, circle, triangle or star");
  spec.kind = *parsed;
  spec.color = ColorField(j, "color", where, spec.color);
  Size(j, where, spec.width, spec.height);
  spec.label = String(j, "label", where, defaultLabel);
  // The limit comes from the size, so Size has to run first. For 100 x 60 the largest margin is 60
  // / 2 - 1 = 29, which leaves a shape 2 pixels high.
  spec.margin = Int(j, "margin", where, spec.margin, 0, std::min(spec.width, spec.height) / 2 - 1);
  return spec;
}

// Names become folders and file names in the package.
std::string SafeName(const json& j, const char* name, const std::string& where) {
  std::string value = String(j, name, where);
  if (!engine::SafePath::IsSafeRelative(value))
    throw RecipeError(where + "/" + name + ": '" + value + "' is not a safe relative name");
  return value;
}

// Reads the name before the shape because it is the default label. The number of frames can come
// from three fields, and the later ones win: "frames", then the length of "captions", then the
// length of "regionCards".
StripRecipe Strip(const json& j, const std::string& where) {
  CheckKeys(j, where,
            {"name", "frameTime", "pivot", "centerOrigin", "shape", "color", "size", "label",
             "margin", "frames", "regionCards", "captions"});
  StripRecipe strip;
  strip.name = SafeName(j, "name", where);
  // SafeName checks for a relative path, which may have several parts; a strip must be a single
  // folder, so the slash is refused separately.
  if (strip.name.find('/') != std::string::npos)
    throw RecipeError(where + "/name: a strip name is one folder name, without '/'");
  strip.frameTime = Int(j, "frameTime", where, strip.frameTime, 0, 60000);
  if (j.contains("pivot")) {
    const json& p = j["pivot"];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer())
      throw RecipeError(where + "/pivot: expected [x, y] as integers");
    // The pivot has no range check, so it may be negative or lie outside the picture.
    strip.pivotX = p[0].get<int>();
    strip.pivotY = p[1].get<int>();
  }
  strip.centerOrigin = Bool(j, "centerOrigin", where, strip.centerOrigin);
  strip.shape = Shape(j, where, strip.name);
  // The limit of 240 belongs to this field; a count taken from captions or cards below replaces
  // the value without it.
  strip.frames = Int(j, "frames", where, 1, 1, 240);
  if (j.contains("captions")) {
    // One frame per caption, the shape as it stands; null for a frame that shows nothing.
    const json& captions = j["captions"];
    if (!captions.is_array() || captions.empty())
      throw RecipeError(where + "/captions: expected an array of texts or nulls");
    for (const json& c : captions) {
      if (!c.is_null() && !c.is_string())
        throw RecipeError(where + "/captions: expected an array of texts or nulls");
      // Both lists grow by one entry per caption, so an index means the same frame in each. For
      // ["dream 1", null] emptyFrames becomes false, true and the strip has 2 frames. The flag is
      // what tells a null from a text without characters, which still shows the shape.
      strip.frameCaptions.push_back(c.is_string() ? c.get<std::string>() : "");
      strip.emptyFrames.push_back(c.is_null());
    }
    strip.frames = static_cast<int>(strip.frameCaptions.size());
  }
  if (j.contains("regionCards")) {
    const json& cards = j["regionCards"];
    if (!cards.is_array() || cards.empty())
      throw RecipeError(where + "/regionCards: expected an array of cards");
    // Walks by index, not by element, so that an error can name the card, as in "/regionCards/2".
    for (size_t c = 0; c < cards.size(); ++c) {
      const std::string at = where + "/regionCards/" + std::to_string(c);
      if (!cards[c].is_array() || cards[c].empty() || cards[c].size() > 6)
        throw RecipeError(at + ": expected 1 to 6 colour names");
      std::vector<std::string> colours;
      for (const json& name : cards[c]) {
        // RegionSlot gives 0 for a name it does not know, so the list of valid colours stays in
        // the art code. dump() is used in the message because the value may not be a string. A
        // colour may occur twice on one card.
        if (!name.is_string() || PlaceholderArt::RegionSlot(name.get<std::string>()) == 0)
          throw RecipeError(at + ": " + name.dump() + " is not a region colour");
        colours.push_back(name.get<std::string>());
      }
      strip.regionCards.push_back(std::move(colours));
    }
    strip.frames = static_cast<int>(strip.regionCards.size());
  }
  return strip;
}

// The type is read early and decides which other fields are required and how they are understood.
AssetRecipe Asset(const json& j, const std::string& where) {
  // One list serves all types, so a field that belongs to another type passes here and is left
  // unread. "size" has two meanings: [width, height] for a picture, a number of metres for a mesh.
  CheckKeys(j, where,
            {"name", "type", "source", "shape", "color", "size", "label", "margin", "sound",
             "pitch", "seconds", "primitive"});
  AssetRecipe asset;
  asset.name = String(j, "name", where);
  asset.type = String(j, "type", where);
  if (asset.type == "Template" || asset.type == "DataAsset" || asset.type == "TextAsset" ||
      asset.type == "Material" || asset.type == "AnimatorController") {
    // Only the name is checked at this point; the file itself is not opened.
    asset.source = SafeName(j, "source", where);
  } else if (asset.type == "Texture" || asset.type == "Sprite") {
    // A sprite is its whole picture: what a sprite renderer names.
    asset.image = Shape(j, where, asset.name);
  } else if (asset.type == "AudioClip") {
    const std::string sound = String(j, "sound", where);
    asset.sound = ParseSoundKind(sound);
    if (!asset.sound)
      throw RecipeError(where + "/sound: '" + sound +
                        "' is not click, chime, tone, noise or chirp");
    // Zero is refused because AssetRecipe uses 0 for "the kind's own length"; leaving the field
    // out is the way to ask for that. Whole numbers are accepted as well as fractions.
    if (j.contains("seconds")) {
      if (!j["seconds"].is_number() || j["seconds"].get<double>() <= 0 ||
          j["seconds"].get<double>() > 30)
        throw RecipeError(where + "/seconds: expected a number in (0, 30]");
      asset.seconds = j["seconds"].get<float>();
    }
    if (j.contains("pitch")) {
      if (!j["pitch"].is_number() || j["pitch"].get<double>() <= 0)
        throw RecipeError(where + "/pitch: expected a positive number");
      asset.pitch = j["pitch"].get<float>();
    }
  } else if (asset.type == "Mesh") {
    asset.primitive = String(j, "primitive", where);
    // The mesh is built with edge 1 and thrown away, just to learn whether the name is known. A
    // primitive added to MakePrimitive is thus accepted here at once, though the message lists the
    // names by hand.
    if (!MakePrimitive(asset.primitive, 1))
      throw RecipeError(where + "/primitive: '" + asset.primitive + "' is not box or sphere");
    if (j.contains("size")) {
      if (!j["size"].is_number() || j["size"].get<double>() <= 0)
        throw RecipeError(where + "/size: expected a positive number of metres");
      asset.size = j["size"].get<float>();
    }
  } else {
    throw RecipeError(where + "/type: '" + asset.type +
                      "' is not Template, DataAsset, TextAsset, Texture, Sprite, AudioClip, "
                      "Mesh, Material or AnimatorController");
  }
  return asset;
}

// Fields left out keep the defaults of TestClipSpec. Length follows from frames and rate: the
// maximum of 3600 frames lasts 30 seconds at 120 fps.
engine::TestClipSpec Clip(const json& j, const std::string& where) {
  CheckKeys(j, where, {"size", "fps", "frames", "color", "label"});
  engine::TestClipSpec clip;
  Size(j, where, clip.width, clip.height);
  clip.fps = Int(j, "fps", where, clip.fps, 1, 120);
  clip.frameCount = Int(j, "frames", where, clip.frameCount, 1, 3600);
  clip.baseColor = ColorField(j, "color", where, clip.baseColor);
  clip.label = String(j, "label", where, "");
  return clip;
}

// Calls `read` on each element with that element's own path, such as "/strips/2", and keeps the
// order of the array. A missing list gives an empty vector; whether the package may do without it
// is decided at the end of ReadPackageRecipe. The first bad element throws and ends the reading.
template <class T, class F>
std::vector<T> List(const json& j, const char* name, const std::string& where, F read) {
  std::vector<T> out;
  if (!j.contains(name)) return out;
  if (!j[name].is_array()) throw RecipeError(where + "/" + name + ": expected an array");
  for (size_t i = 0; i < j[name].size(); ++i)
    out.push_back(read(j[name][i], where + "/" + name + "/" + std::to_string(i)));
  return out;
}

// Catalogue rows are split at blanks and lines: a key or file name may hold neither.
bool HasBlank(const std::string& text) {
  // Space and the control characters below it count as blanks, tab and line feed included. The
  // cast matters for UTF-8 names: where char is signed, a byte such as 0xC3 is negative and would
  // be taken for a blank.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Required, and matched exactly, case included.
PackageKind Kind(const json& j, const std::string& where) {
  const std::string kind = String(j, "kind", where);
  if (kind == "SpriteStream") return PackageKind::SpriteStream;
  if (kind == "SpriteAtlas") return PackageKind::SpriteAtlas;
  if (kind == "EngineBundle") return PackageKind::EngineBundle;
  if (kind == "Video") return PackageKind::Video;
  if (kind == "ClipArchive") return PackageKind::ClipArchive;
  throw RecipeError(where + "/kind: '" + kind +
                    "' is not SpriteStream, SpriteAtlas, EngineBundle, Video or ClipArchive");
}

BrokenKind Broken(const json& j, const std::string& where) {
  const std::string broken = String(j, "broken", where, "");
  if (broken.empty()) return BrokenKind::None;
  if (broken == "truncated-png") return BrokenKind::TruncatedPng;
  if (broken == "metadata-past-end") return BrokenKind::MetadataPastEnd;
  if (broken == "database-missing-attributes") return BrokenKind::DatabaseMissingAttributes;
  if (broken == "manifest-missing-file") return BrokenKind::ManifestMissingFile;
  throw RecipeError(where + "/broken: '" + broken + "' is not a known fault");
}

// A fault the package's kind cannot carry would give a good package named as a bad one.
bool BrokenApplies(const PackageRecipe& r) {
  // Needs the kind and the final list of assets, so it must run after the layout has been
  // expanded. An engine bundle can carry a truncated picture only if one of its assets has an
  // image.
  switch (r.broken) {
    case BrokenKind::None:
      return true;
    case BrokenKind::TruncatedPng:
      if (r.kind == PackageKind::EngineBundle)
        return std::any_of(r.assets.begin(), r.assets.end(),
                           [](const AssetRecipe& a) { return a.image.has_value(); });
      return r.kind != PackageKind::Video && r.kind != PackageKind::ClipArchive;
    case BrokenKind::MetadataPastEnd:
      return r.kind == PackageKind::SpriteStream;
    case BrokenKind::DatabaseMissingAttributes:
      return r.kind == PackageKind::SpriteStream || r.kind == PackageKind::SpriteAtlas;
    case BrokenKind::ManifestMissingFile:
      return r.kind == PackageKind::EngineBundle || r.kind == PackageKind::SpriteAtlas;
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets a
  // compiler warn when a new fault is not handled.
  return false;
}

}  // namespace

const char* PackageExtension(PackageKind kind) {
  switch (kind) {
    case PackageKind::SpriteStream:
    case PackageKind::ClipArchive:
      return ".zip";
    case PackageKind::Video:
      return ".mp4";
    case PackageKind::SpriteAtlas:
    case PackageKind::EngineBundle:
      // Engine packages share the return after the switch, which also gives the function a result
      // for a value outside the enumeration.
      break;
  }
  return ".bundle";
}

std::optional<PackageRecipe> ReadPackageRecipe(const std::string& folder,
                                               const std::string& folderName) {
  const std::string file = folder + "/recipe.json";
  std::optional<std::string> text = engine::Files::ReadText(file);
  // A recipe that cannot be read returns none without a log line from this function, unlike one
  // that is read and refused.
  if (!text) return std::nullopt;
  try {
    json j;
    try {
      j = json::parse(*text);
    } catch (const json::exception& e) {
      // Rethrown as RecipeError so that the handler at the end logs it with the file name.
      throw RecipeError(std::string("not valid JSON: ") + e.what());
    }
    const std::string where = "";
    CheckKeys(j, where,
              {"key", "kind", "version", "file", "strips", "resourceFolder", "assets", "clip",
               "broken", "layout", "testOnly", "clipList", "clipSize", "fps", "filePrefix"});
    PackageRecipe r;
    r.sourceDir = folder;
    // The folder name goes through the same checks as a key written in the recipe.
    r.key = String(j, "key", where, folderName);
    if (!engine::SafePath::IsSafeRelative(r.key))
      throw RecipeError("/key: '" + r.key + "' is not a safe relative name");
    r.kind = Kind(j, where);
    r.version = Int(j, "version", where, 1, 0, INT32_MAX);
    // Needs key and kind, hence its place after both. Key "forest/items" of kind SpriteStream
    // gives "forest/items.zip" by default.
    r.fileName = String(j, "file", where, r.key + PackageExtension(r.kind));
    if (HasBlank(r.key)) throw RecipeError("/key: '" + r.key + "' holds a blank");
    if (!engine::SafePath::IsSafeRelative(r.fileName) ||
        r.fileName.find('.') == std::string::npos || HasBlank(r.fileName))
      throw RecipeError("/file: '" + r.fileName +
                        "' must be a safe relative name with an extension and no blanks");
    r.strips = List<StripRecipe>(j, "strips", where, Strip);
    r.resourceFolder = j.contains("resourceFolder") ? SafeName(j, "resourceFolder", where) : "";
    r.assets = List<AssetRecipe>(j, "assets", where, Asset);
    if (j.contains("clip")) r.clip = Clip(j["clip"], "/clip");
    // Placed after strips and assets are read and before the closing checks, so that whatever the
    // expansion puts into the recipe is checked for duplicate names too.
    if (j.contains("layout")) {
      if (r.kind != PackageKind::EngineBundle)
        throw RecipeError("/layout: only an engine package takes a scene layout");
      const std::string source = SafeName(j, "layout", where);
      std::optional<std::string> layoutText = engine::Files::ReadText(folder + "/" + source);
      if (!layoutText) throw RecipeError("/layout: cannot read " + source);
      json layout;
      try {
        layout = json::parse(*layoutText);
      } catch (const json::exception& e) {
        throw RecipeError("/layout: " + source + " is not valid JSON: " + e.what());
      }
      try {
        ExpandSceneLayout(layout, source, r);
      } catch (const std::runtime_error& e) {
        throw RecipeError(std::string("/layout: ") + e.what());
      }
    }
    r.broken = Broken(j, where);
    r.testOnly = Bool(j, "testOnly", where, false);
    if (r.kind == PackageKind::ClipArchive) {
      ClipArchiveSpec spec;
      // Size looks for a member called "size", so the value of "clipSize" is wrapped in an object
      // of that shape. A bad value is therefore reported under "/clipSize/size". An empty object
      // keeps the default size.
      Size(j.contains("clipSize") ? json{{"size", j["clipSize"]}} : json::object(), "/clipSize",
           spec.width, spec.height);
      // Narrows the 1..2048 that Size accepts: 18 x 32 passes, 17 x 32 does not. The defaults are
      // checked as well.
      if (spec.width % 2 || spec.height % 2 || spec.width < 16 || spec.height < 16)
        throw RecipeError("/clipSize: width and height must be even and at least 16");
      spec.fps = Int(j, "fps", where, spec.fps, 1, 60);
      spec.filePrefix = String(j, "filePrefix", where, "");
      // The list may be shared with a twin package: a file beside this recipe or beside a
      // sibling's.
      const std::string list = String(j, "clipList", where);
      // Two dots are accepted only in a name that begins with "../": "../twin/clips.txt" passes,
      // "a/../clips.txt" is refused.
      if (list.find("..") != std::string::npos && list.rfind("../", 0) != 0)
        throw RecipeError("/clipList: '" + list +
                          "' is not a file beside this or a sibling recipe");
      auto clips = ClipArchive::ReadClipList(folder + "/" + list);
      if (!clips || clips->empty()) throw RecipeError("/clipList: no clips read from " + list);
      spec.clips = std::move(*clips);
      r.clips = std::move(spec);
    }
    // From here on the checks look at several fields together, so all of them must have been read.
    const bool sprites = r.kind == PackageKind::SpriteStream || r.kind == PackageKind::SpriteAtlas;
    if (sprites && r.strips.empty()) throw RecipeError("/strips: a sprite package needs strips");
    if (r.kind == PackageKind::EngineBundle && r.assets.empty() && r.strips.empty())
      throw RecipeError("/assets: an engine package needs assets");
    if (r.kind == PackageKind::Video && !r.clip) throw RecipeError("/clip: a video needs a clip");
    if (!BrokenApplies(r)) throw RecipeError("/broken: this fault does not apply to this kind");
    // The app looks strips up without regard to case and refuses a package with two assets
    // of one name: either would silently lose content.
    std::set<std::string> names;
    // Strip names are compared in lower case, so "Ball" and "ball" clash. insert() reports false
    // in `second` for a name already in the set, and the error names the later of the two.
    for (size_t i = 0; i < r.strips.size(); ++i)
      if (!names.insert(engine::ToLowerInvariant(r.strips[i].name)).second)
        throw RecipeError("/strips/" + std::to_string(i) + "/name: a second strip named '" +
                          r.strips[i].name + "'");
    // Emptied so that a strip and an asset may share a name. Asset names are compared as written,
    // so "Ball" and "ball" may both exist.
    names.clear();
    for (size_t i = 0; i < r.assets.size(); ++i)
      if (!names.insert(r.assets[i].name).second)
        throw RecipeError("/assets/" + std::to_string(i) + "/name: a second asset named '" +
                          r.assets[i].name + "'");
    return r;
  } catch (const RecipeError& e) {
    // Gives lines such as "<folder>/recipe.json: /strips/0/name: missing". Only the first fault is
    // reported, since the throw ended the reading.
    engine::Log::Error(file + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace demo_content
