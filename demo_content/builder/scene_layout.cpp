/*
 * Turns a scene layout in JSON into entries of a PackageRecipe. ExpandSceneLayout checks the top
 * level and builds the root object, and an Expander turns each object and its children into
 * template JSON. On the way, pictures and sounds are appended to the recipe as strips and
 * AudioClip assets, which the template refers to by name. The finished template is appended last,
 * as inline text. Bad input raises a LayoutError carrying its JSON path. BindAtlasPages is a
 * separate pass over template JSON for when the atlas page names are known.
 */
#include "demo_content/builder/scene_layout.h"

#include <set>
#include <stdexcept>

#include "engine/storage/safe_path.h"
#include "engine/text/text_case.h"

namespace demo_content {
namespace {

using nlohmann::json;

// ExpandSceneLayout catches just this type and puts the file name in front of the message, so a
// check that threw another type would report no file.
struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A misspelt field is an error rather than being ignored, so a new field must also be added to the
// list at the matching CheckKeys call. At the top level `where` is empty, which gives messages
// such as "/objcts: unknown field".
void CheckKeys(const json& j, const std::string& where,
               std::initializer_list<const char*> allowed) {
  if (!j.is_object()) throw LayoutError(where + ": expected an object");
  std::set<std::string> names(allowed.begin(), allowed.end());
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!names.count(it.key())) throw LayoutError(where + "/" + it.key() + ": unknown field");
}

// The fallback stands in for a missing key only: a key that is present with the wrong type, null
// included, throws. Num and Flag follow the same rule.
std::string Str(const json& j, const char* name, const std::string& where,
                const std::string& fallback = "") {
  if (!j.contains(name)) return fallback;
  if (!j[name].is_string()) throw LayoutError(where + "/" + name + ": expected a string");
  return j[name].get<std::string>();
}

// Whole numbers and fractions both pass. Callers that need an int cast the result, which drops the
// fraction: 2.9 frames count as 2.
double Num(const json& j, const char* name, const std::string& where, double fallback) {
  if (!j.contains(name)) return fallback;
  if (!j[name].is_number()) throw LayoutError(where + "/" + name + ": expected a number");
  return j[name].get<double>();
}

bool Flag(const json& j, const char* name, const std::string& where, bool fallback) {
  if (!j.contains(name)) return fallback;
  if (!j[name].is_boolean()) throw LayoutError(where + "/" + name + ": expected true or false");
  return j[name].get<bool>();
}

// The key must exist, because operator[] on a const json has no defined result for a missing one;
// callers test contains first. `z` fills in a missing third number: a scale of [3, 4] with z = 1
// becomes [3, 4, 1].
json Vec3(const json& j, const char* name, const std::string& where, double z) {
  const json& v = j[name];
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    throw LayoutError(where + "/" + name + ": expected [x, y] or [x, y, z]");
  for (const json& c : v)
    if (!c.is_number()) throw LayoutError(where + "/" + name + ": expected numbers");
  return json::array({v[0], v[1], v.size() == 3 ? v[2] : json(z)});
}

json Ref(const std::string& path, const char* component) {
  return json{{"ref", path}, {"component", component}};
}

// One Expander serves one layout, so that strip names are compared across the whole object tree.
// It appends to the recipe while it walks, so after a throw the recipe still holds the strips and
// clips added before the error.
class Expander {
 public:
  Expander(PackageRecipe& recipe, std::string scene) : recipe(recipe), scene(std::move(scene)) {}

  json Node(const json& j, const std::string& where) {
    CheckKeys(j, where,
              {"name", "at", "scale", "rotation", "active", "tag", "strip", "collider", "sound",
               "components", "children"});
    const std::string name = Str(j, "name", where);
    // The name becomes part of the strip name and of the sound's asset name, where a slash would
    // add a folder level.
    if (name.empty() || name.find('/') != std::string::npos)
      throw LayoutError(where + "/name: a non-empty object name without '/'");
    json node{{"name", name}};
    // Optional fields are written only when the layout has them; the template never spells out a
    // default for them.
    if (j.contains("tag")) node["tag"] = Str(j, "tag", where);
    if (j.contains("active")) node["active"] = Flag(j, "active", where, true);
    json transform = json::object();
    if (j.contains("at")) transform["position"] = Vec3(j, "at", where, 0);
    if (j.contains("scale")) transform["scale"] = Vec3(j, "scale", where, 1);
    if (j.contains("rotation"))
      transform["rotation"] = json::array({0, 0, Num(j, "rotation", where, 0)});
    if (!transform.empty()) node["transform"] = transform;

    json components = json::array();
    // Both stay 0 without a strip. Strip accepts no size below 4, so Collider can read a width
    // above 0 as "this object has a picture"; Strip therefore has to run before Collider.
    int width = 0, height = 0;
    if (j.contains("strip")) Strip(j["strip"], where + "/strip", name, components, width, height);
    Collider(j, where, components, width, height);
    if (j.contains("sound")) Sound(j["sound"], where + "/sound", name, components);
    if (j.contains("components")) {
      if (!j["components"].is_array()) throw LayoutError(where + "/components: expected an array");
      // Hand-written components are copied unchecked, after the generated ones.
      for (const json& c : j["components"]) components.push_back(c);
    }
    if (!components.empty()) node["components"] = components;
    if (j.contains("children")) {
      if (!j["children"].is_array()) throw LayoutError(where + "/children: expected an array");
      json children = json::array();
      // The index goes into the path, so an error in a nested object reads like
      // "/objects/2/children/0/name: ...".
      for (size_t i = 0; i < j["children"].size(); ++i)
        children.push_back(Node(j["children"][i], where + "/children/" + std::to_string(i)));
      node["children"] = children;
    }
    return node;
  }

 private:
  // Appends a StripRecipe to the recipe and the components that show it to `components`, and hands
  // the picture size back through `width` and `height`.
  void Strip(const json& j, const std::string& where, const std::string& name, json& components,
             int& width, int& height) {
    CheckKeys(j, where,
              {"shape", "color", "size", "label", "margin", "anims", "fps", "renderer"});
    StripRecipe strip;
    strip.name = scene + "_" + name;
    if (!engine::SafePath::IsSafeRelative(strip.name))
      throw LayoutError(where + ": '" + strip.name + "' cannot be a strip name");
    // Compared in lower case, so in scene "hall" the objects "Door" and "door" collide as
    // "hall_door". Objects without a strip may share a name.
    if (!stripNames.insert(engine::ToLowerInvariant(strip.name)).second)
      throw LayoutError(where + ": a second object pictured as '" + strip.name + "'");
    const std::string kind = Str(j, "shape", where, "rectangle");
    auto shape = ParseShapeKind(kind);
    if (!shape) throw LayoutError(where + "/shape: '" + kind + "' is not a known shape");
    strip.shape.kind = *shape;
    if (j.contains("color")) {
      auto c = j["color"].is_string() ? ParseHexColor(j["color"].get<std::string>()) : std::nullopt;
      if (!c) throw LayoutError(where + "/color: expected \"#rrggbb\" or \"#rrggbbaa\"");
      strip.shape.color = *c;
    }
    if (j.contains("size")) {
      const json& s = j["size"];
      // The type tests come first, so get<int> is reached only for whole numbers.
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
          !s[1].is_number_integer() || s[0].get<int>() < 4 || s[1].get<int>() < 4 ||
          s[0].get<int>() > 2048 || s[1].get<int>() > 2048)
        throw LayoutError(where + "/size: expected [width, height], each 4..2048");
      strip.shape.width = s[0].get<int>();
      strip.shape.height = s[1].get<int>();
    }
    // A missing label falls back to the object's name, while an explicit empty string stays empty.
    strip.shape.label = Str(j, "label", where, name);
    strip.shape.margin = static_cast<int>(Num(j, "margin", where, 2));
    // The full picture size, margin included, so a default collider covers the transparent border
    // too.
    width = strip.shape.width;
    height = strip.shape.height;

    json animations = json::array();
    if (j.contains("anims")) {
      if (!j["anims"].is_array() || j["anims"].empty())
        throw LayoutError(where + "/anims: expected a non-empty array");
      // All animations share one run of frames, laid end to end. A looped "idle" of 4 frames
      // followed by a one-shot "jump" of 3 gives idle start 0, end 4 and jump start 4, end 6, and
      // the strip has 7 frames.
      int frame = 0;
      for (size_t i = 0; i < j["anims"].size(); ++i) {
        const json& a = j["anims"][i];
        const std::string at = where + "/anims/" + std::to_string(i);
        CheckKeys(a, at, {"name", "frames", "loop", "next", "empty"});
        const std::string anim = Str(a, "name", at);
        if (anim.empty()) throw LayoutError(at + "/name: missing");
        const int frames = static_cast<int>(Num(a, "frames", at, 1));
        if (frames < 1 || frames > 120) throw LayoutError(at + "/frames: must lie in 1..120");
        const bool loop = Flag(a, "loop", at, false);
        const bool empty = Flag(a, "empty", at, false);
        // One caption and one empty flag per frame keep both lists as long as the frame count.
        // RenderStrip draws from the captions, which count from 1 within each animation: "idle 1"
        // to "idle 4".
        for (int f = 0; f < frames; ++f) {
          strip.frameCaptions.push_back(anim + " " + std::to_string(f + 1));
          strip.emptyFrames.push_back(empty);
        }
        // A looped animation cycles start .. end - 1; a one-shot ends on its end frame.
        json info{{"name", anim},
                  {"startFrame", frame},
                  {"endFrame", loop ? frame + frames : frame + frames - 1},
                  {"looped", loop}};
        if (a.contains("next")) info["nextAnimation"] = Str(a, "next", at);
        animations.push_back(info);
        frame += frames;
      }
      strip.frames = frame;
    }
    recipe.strips.push_back(strip);

    components.push_back({{"type", "MeshFilter"}});
    components.push_back({{"type", "MeshRenderer"}});
    json renderer{{"type", "SpriteStripRenderer"},
                  {"spriteStripName", strip.name},
                  {"spriteDatabaseComponent",
                   Ref(kLayoutDatabaseObject, "SpriteDatabaseComponent")}};
    // Fields given here are applied last and replace the generated ones of the same name, even the
    // type or the strip name.
    if (j.contains("renderer")) {
      if (!j["renderer"].is_object()) throw LayoutError(where + "/renderer: expected an object");
      for (auto it = j["renderer"].begin(); it != j["renderer"].end(); ++it)
        renderer[it.key()] = it.value();
    }
    components.push_back(renderer);
    // Without animations no animator is added, and `fps` is then not read.
    if (!animations.empty())
      components.push_back({{"type", "SpriteAnimator"},
                            {"fps", static_cast<int>(Num(j, "fps", where, 25))},
                            {"animations", animations}});
  }

  // "box" (the default for a pictured object: the renderer fits it to each frame),
  // "circle", "none", or [width, height] for a box of its own size.
  void Collider(const json& j, const std::string& where, json& components, int width,
                int height) {
    // With no "collider" field a pictured object gets a box of its picture size and any other
    // object gets nothing. An explicit [w, h] works with or without a picture.
    const bool pictured = width > 0;
    if (!j.contains("collider")) {
      if (pictured) components.push_back({{"type", "BoxCollider2D"}, {"size", {width, height}}});
      return;
    }
    const json& c = j["collider"];
    if (c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_number()) {
      components.push_back({{"type", "BoxCollider2D"}, {"size", c}});
    } else if (c == "box" && pictured) {
      components.push_back({{"type", "BoxCollider2D"}, {"size", {width, height}}});
    } else if (c == "circle" && pictured) {
      // Integer division: a 41 by 60 picture gets radius 20.
      components.push_back({{"type", "CircleCollider2D"}, {"radius", std::min(width, height) / 2}});
    } else if (c != "none") {
      // "box" and "circle" also end here when the object has no strip, as there is no size to
      // take.
      throw LayoutError(where + "/collider: expected \"box\", \"circle\", \"none\" or [w, h]"
                        " (box and circle need a strip)");
    }
  }

  // Appends the clip "snd_" + name to the recipe and an AudioSource that refers to it by that
  // name, so the two must stay in step.
  void Sound(const json& j, const std::string& where, const std::string& name, json& components) {
    CheckKeys(j, where, {"kind", "pitch", "seconds", "loop", "playOnAwake", "item", "volume"});
    AssetRecipe clip;
    clip.name = "snd_" + name;
    clip.type = "AudioClip";
    const std::string kind = Str(j, "kind", where, "click");
    clip.sound = ParseSoundKind(kind);
    if (!clip.sound) throw LayoutError(where + "/kind: '" + kind + "' is not a known sound");
    clip.pitch = static_cast<float>(Num(j, "pitch", where, 1));
    // 0 is what SoundSynth::Render takes as "use the kind's own length".
    clip.seconds = static_cast<float>(Num(j, "seconds", where, 0));
    if (clip.pitch <= 0) throw LayoutError(where + "/pitch: expected a positive number");
    if (!engine::SafePath::IsSafeRelative(clip.name))
      throw LayoutError(where + ": '" + clip.name + "' cannot be an asset name");
    recipe.assets.push_back(clip);
    json source{{"type", "AudioSource"},
                {"clip", {{"asset", clip.name}}},
                {"loop", Flag(j, "loop", where, false)},
                {"playOnAwake", Flag(j, "playOnAwake", where, false)}};
    if (j.contains("volume")) source["volume"] = Num(j, "volume", where, 1);
    components.push_back(source);
    if (Flag(j, "item", where, false)) components.push_back({{"type", "AudioItem"}});
  }

  PackageRecipe& recipe;
  std::string scene;
  // Lower-cased names of the strips seen so far in this layout.
  std::set<std::string> stripNames;
};

}  // namespace

void ExpandSceneLayout(const json& layout, const std::string& file, PackageRecipe& recipe) {
  try {
    CheckKeys(layout, "", {"template", "components", "objects"});
    const std::string scene = Str(layout, "template", "");
    // The name serves three ends: the root object, the template asset and its source file, and the
    // prefix of each strip name.
    if (scene.empty() || !engine::SafePath::IsSafeRelative(scene))
      throw LayoutError("/template: a safe template name is required");
    Expander expander(recipe, scene);
    json root{{"name", scene}};
    json components = json::array();
    if (layout.contains("components")) {
      if (!layout["components"].is_array()) throw LayoutError("/components: expected an array");
      components = layout["components"];
    }
    root["components"] = components;
    json children = json::array();
    // The renderers made by Strip refer to this object through the same constant, and
    // BindAtlasPages looks for exactly this configuration. It is added even when the layout has no
    // pictures.
    children.push_back({{"name", kLayoutDatabaseObject},
                        {"components",
                         json::array({{{"type", "SpriteDatabaseComponent"},
                                       {"configuration", {{"asset", "Database"}}}}})}});
    if (layout.contains("objects")) {
      if (!layout["objects"].is_array()) throw LayoutError("/objects: expected an array");
      for (size_t i = 0; i < layout["objects"].size(); ++i)
        children.push_back(
            expander.Node(layout["objects"][i], "/objects/" + std::to_string(i)));
    }
    root["children"] = children;
    AssetRecipe templ;
    templ.name = scene;
    templ.type = "Template";
    templ.source = scene + ".json";
    templ.inlineText = root.dump(1) + "\n";
    // Reached only if the whole layout expanded, so a failed layout adds no template.
    recipe.assets.push_back(templ);
  } catch (const LayoutError& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
}

// Walks the node and its children at all depths. A component that already has "textures" is left
// alone, so a hand-written page list survives and a second call changes nothing.
void BindAtlasPages(json& node, const std::vector<std::string>& pageNames) {
  if (node.contains("components") && node["components"].is_array())
    for (json& c : node["components"])
      if (c.value("type", "") == "SpriteDatabaseComponent" && !c.contains("textures") &&
          c.contains("configuration") && c["configuration"] == json{{"asset", "Database"}}) {
        json pages = json::array();
        for (const std::string& page : pageNames) pages.push_back({{"asset", page}});
        c["textures"] = pages;
      }
  if (node.contains("children") && node["children"].is_array())
    for (json& child : node["children"]) BindAtlasPages(child, pageNames);
}

}  // namespace demo_content
