// The recipe of one demo content package, read from demo_content/packages/<folder>/recipe.json
// (the format is described in demo_content/README.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "demo_content/builder/clip_archive.h"
#include "demo_content/builder/placeholder_art.h"
#include "demo_content/builder/sound_synth.h"
#include "engine/math/color.h"
#include "engine/video/video_encoder.h"

namespace demo_content {

enum class PackageKind {
  SpriteStream,  // ".zip": database.xml, data.dat and metadata.xml, frames as separate images
  SpriteAtlas,   // engine package: the configuration text "Database" and atlas pages
  EngineBundle,  // engine package of templates, data assets, texts, textures and sounds
  Video,         // ".mp4": one labelled test clip
  ClipArchive,   // ".zip": labelled test clips in folders, unpacked on the device
};

// Bad content on purpose, for the tests of the loaders' error paths.
enum class BrokenKind {
  None,
  TruncatedPng,               // a picture cut off halfway (a frame, an atlas page, a texture)
  MetadataPastEnd,            // the last "metadata.xml" row ends past the end of "data.dat"
  DatabaseMissingAttributes,  // the last strip's first frame lacks "width" and "height"
  ManifestMissingFile,        // "manifest.json" names a file the archive does not hold
};

struct StripRecipe {
  std::string name;
  int frameTime = 100;  // milliseconds
  int pivotX = 0;
  int pivotY = 0;
  bool centerOrigin = true;
  ShapeSpec shape;
  int frames = 1;  // 1: one still picture; more: numbered animation frames
  // Frames of named animations (scene layouts): one caption per frame ("dream 3"), shown
  // on an unturned shape; an empty frame shows nothing. Empty for numbered frames.
  std::vector<std::string> frameCaptions;
  std::vector<bool> emptyFrames;
  // Region cards (the colour game's card strip): one frame per card, each listing the
  // colour names of its regions.
  std::vector<std::vector<std::string>> regionCards;
  // Frames that each show a picture of their own (the forest game's items), with the caption
  // of the same index when there is one.
  std::vector<ShapeSpec> frameShapes;
};

struct AssetRecipe {
  std::string name;
  std::string type;    // manifest type: Template, DataAsset, TextAsset, Texture, Sprite,
                       // AudioClip, Mesh, Material, AnimatorController
  std::string source;  // a file beside the recipe (Template, DataAsset, TextAsset)
  std::optional<ShapeSpec> image;  // Texture
  std::optional<SoundKind> sound;  // AudioClip
  float pitch = 1.0f;
  float seconds = 0;  // AudioClip: length of a tone, noise or chirp (0: the kind's own)
  // A generated source (a scene layout's template), written as `source` in the package.
  std::string inlineText;
  std::string primitive;  // Mesh: "box" or "sphere"
  float size = 1.0f;      // Mesh: edge or diameter in metres
};

struct PackageRecipe {
  std::string key;       // catalogue key; may hold "/" (nested package folders)
  std::string fileName;  // file on the server, relative to its root
  int version = 1;
  PackageKind kind = PackageKind::EngineBundle;
  std::vector<StripRecipe> strips;
  std::string resourceFolder;  // SpriteAtlas: also written loose into the packed resources
  std::vector<AssetRecipe> assets;
  std::optional<engine::TestClipSpec> clip;  // Video
  std::optional<ClipArchiveSpec> clips;      // ClipArchive
  BrokenKind broken = BrokenKind::None;
  // Content only the tests use (a scene's test variant): built only when asked for.
  bool testOnly = false;
  std::string sourceDir;  // the recipe's folder; asset sources are read from it
};

// ".zip", ".bundle" or ".mp4".
const char* PackageExtension(PackageKind kind);

// Reads recipe.json of a package folder. `folderName` is the key when the recipe names
// none. None, with an error log naming the file and the JSON path, for a bad recipe.
std::optional<PackageRecipe> ReadPackageRecipe(const std::string& folder,
                                               const std::string& folderName);

}  // namespace demo_content
