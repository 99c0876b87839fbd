/*
 * Builds the demo content: reads the package recipes from the source folders, writes each package
 * file, and lists the written ones in a catalogue. Build drives it all: ReadRecipes must succeed
 * completely before the output folder is created, then BuildPackage picks a writer by the recipe's
 * kind, and the catalogue comes last from the packages that were built. Packages that unpack on
 * the device can also be written in unpacked form. WriteStreamingAssets is separate and makes the
 * intro clip.
 */
#include "demo_content/builder/content_builder.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "demo_content/builder/clip_archive.h"
#include "demo_content/builder/constellation_recipes.h"
#include "demo_content/builder/engine_package_writer.h"
#include "demo_content/builder/forest_recipes.h"
#include "demo_content/builder/sprite_package_writer.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "engine/video/video_encoder.h"

namespace demo_content {
namespace {

using engine::Files;
using engine::Log;
using engine::SafePath;

// Joins the path through SafePath, so a relative path that it refuses gives false and nothing is
// written.
bool WriteInside(const std::string& base, const std::string& relative,
                 const std::vector<uint8_t>& bytes) {
  auto path = SafePath::Join(base, relative);
  return path && Files::WriteBytes(*path, bytes);
}

// Stops at the first file that fails; the files written before it stay.
bool WriteFiles(const std::string& folder, const std::vector<PackageFile>& files) {
  for (const PackageFile& file : files)
    if (!WriteInside(folder, file.path, file.bytes)) return false;
  return true;
}

// The packed resources name the configuration "Database" (a text resource).
bool WriteLooseAtlas(std::vector<PackageFile> files, const std::string& resourcesDir,
                     const std::string& resourceFolder) {
  // The files were taken by value, so renaming the configuration here leaves the caller's list,
  // which goes into the package next, with its lower-case name.
  auto folder = SafePath::Join(resourcesDir, resourceFolder);
  for (PackageFile& file : files)
    if (file.path == "database.xml") file.path = "Database.xml";
  return folder && WriteFiles(*folder, files);
}

// Needs recipe.clip to be set. The encoded clip is the package file itself, with no archive around
// it.
bool WriteVideo(const PackageRecipe& recipe, const std::string& outDir) {
  auto bytes = ClipArchive::EncodedClip(*recipe.clip);
  return bytes && WriteInside(outDir, recipe.fileName, *bytes);
}

}  // namespace

std::optional<std::vector<PackageRecipe>> ContentBuilder::ReadRecipes(
    const std::string& sourcesDir) {
  const std::string packages = sourcesDir + "/packages";
  if (!Files::DirectoryExists(packages)) {
    Log::Error("No package sources at " + packages);
    return std::nullopt;
  }
  std::vector<PackageRecipe> recipes;
  std::map<std::string, std::string> keys, files;
  // A bad recipe only clears this flag and the loop goes on, so one run logs the problems of all
  // folders. The result is still all or nothing.
  bool ok = true;
  for (const std::string& folder : Files::List(packages)) {
    const std::string dir = packages + "/" + folder;
    // A folder without a recipe is passed over and is no error.
    if (!Files::FileExists(dir + "/recipe.json")) continue;
    // A seeded set of constellation packages from one recipe.
    if (auto text = Files::ReadText(dir + "/recipe.json");
        text && nlohmann::json::accept(*text) &&
        nlohmann::json::parse(*text).contains("constellations")) {
      try {
        for (PackageRecipe& r :
             ConstellationRecipes::Expand(nlohmann::json::parse(*text)["constellations"], dir)) {
          // Key and file name are registered before the move below empties the recipe. They share
          // the maps with the plain recipes, so a plain recipe read later that repeats one of them
          // is reported.
          keys.emplace(r.key, folder);
          files.emplace(r.fileName, folder);
          recipes.push_back(std::move(r));
        }
      } catch (const std::exception& e) {
        // Expand returns its packages only when the whole set is done, so a record that throws
        // adds none of them.
        Log::Error(dir + "/recipe.json: " + e.what());
        ok = false;
      }
      // The record was handled as a set, so the folder must not reach ReadPackageRecipe as a
      // single package. Text that is not valid JSON does fall through to it.
      continue;
    }
    // The forest game's seeded level packages from one recipe.
    if (auto text = Files::ReadText(dir + "/recipe.json");
        text && nlohmann::json::accept(*text) &&
        nlohmann::json::parse(*text).contains("forestLevels")) {
      try {
        for (PackageRecipe& r :
             ForestRecipes::Expand(nlohmann::json::parse(*text)["forestLevels"], dir)) {
          keys.emplace(r.key, folder);
          files.emplace(r.fileName, folder);
          recipes.push_back(std::move(r));
        }
      } catch (const std::exception& e) {
        Log::Error(dir + "/recipe.json: " + e.what());
        ok = false;
      }
      continue;
    }
    auto recipe = ReadPackageRecipe(dir, folder);
    if (!recipe) {
      ok = false;
      continue;
    }
    // emplace keeps the first entry on a clash, so it->second names the folder that had the key
    // first. The file name is tested separately, so a package that clashes on both gets both
    // messages.
    if (auto [it, added] = keys.emplace(recipe->key, folder); !added) {
      Log::Error("Packages " + it->second + " and " + folder + " share the key " + recipe->key);
      ok = false;
    }
    if (auto [it, added] = files.emplace(recipe->fileName, folder); !added) {
      Log::Error("Packages " + it->second + " and " + folder + " share the file " +
                 recipe->fileName);
      ok = false;
    }
    recipes.push_back(std::move(*recipe));
  }
  if (!ok) return std::nullopt;
  return recipes;
}

bool ContentBuilder::BuildPackage(const PackageRecipe& recipe, const std::string& outDir,
                                  const std::string& resourcesDir) {
  // Stays empty on every failing path: the cases simply break, and the shared end logs the error
  // and returns false.
  std::optional<std::vector<uint8_t>> bytes;
  switch (recipe.kind) {
    case PackageKind::SpriteStream:
      bytes = SpritePackageWriter::SpriteStreamZip(recipe);
      break;
    case PackageKind::SpriteAtlas:
      if (auto files = SpritePackageWriter::SpriteAtlasFiles(recipe)) {
        // Loose files are written only when both folders are given. They come before the package
        // because the list is moved away below, and if they fail the package is not written
        // either.
        if (!resourcesDir.empty() && !recipe.resourceFolder.empty() &&
            !WriteLooseAtlas(*files, resourcesDir, recipe.resourceFolder))
          break;
        bytes = EnginePackageWriter::Write(EnginePackageWriter::AtlasAssets(std::move(*files)),
                                           recipe.broken == BrokenKind::ManifestMissingFile);
      }
      break;
    case PackageKind::EngineBundle:
      if (auto assets = EnginePackageWriter::BundleAssets(recipe))
        bytes =
            EnginePackageWriter::Write(*assets, recipe.broken == BrokenKind::ManifestMissingFile);
      break;
    case PackageKind::Video:
      // A video writes its own file, so success returns at once; the break leaves bytes empty and
      // leads to the error below.
      if (WriteVideo(recipe, outDir)) return true;
      break;
    case PackageKind::ClipArchive:
      // A recipe without a clip list leaves bytes empty and so counts as a failed build.
      if (recipe.clips) bytes = ClipArchive::Zip(*recipe.clips);
      break;
  }
  if (bytes && WriteInside(outDir, recipe.fileName, *bytes)) return true;
  Log::Error("Package " + recipe.key + " was not built");
  return false;
}

bool ContentBuilder::WriteSpriteStreamFolder(const PackageRecipe& recipe,
                                             const std::string& folder) {
  auto files = SpritePackageWriter::SpriteStreamFolder(recipe);
  return files && WriteFiles(folder, *files);
}

bool ContentBuilder::WriteClipArchiveFolder(const PackageRecipe& recipe,
                                            const std::string& folder) {
  return recipe.clips && ClipArchive::WriteFolder(*recipe.clips, folder);
}

// Writes one line per package: key, file name and version, separated by spaces. Sorting pointers
// by key leaves the caller's list untouched and makes the text independent of the order in which
// the folders were read.
std::string ContentBuilder::CatalogueText(const std::vector<PackageRecipe>& packages) {
  std::vector<const PackageRecipe*> sorted;
  for (const PackageRecipe& p : packages) sorted.push_back(&p);
  std::sort(sorted.begin(), sorted.end(),
            [](const PackageRecipe* a, const PackageRecipe* b) { return a->key < b->key; });
  std::ostringstream out;
  for (const PackageRecipe* p : sorted)
    out << p->key << ' ' << p->fileName << ' ' << p->version << '\n';
  return out.str();
}

engine::TestClipSpec ContentBuilder::IntroClipSpec() {
  engine::TestClipSpec spec;
  spec.width = 640;
  spec.height = 360;
  spec.fps = 30;
  // 60 frames at 30 fps make a clip of two seconds.
  spec.frameCount = 60;
  spec.baseColor = engine::Color32(240, 150, 40, 255);
  spec.label = "Zibbo";
  return spec;
}

bool ContentBuilder::WriteStreamingAssets(const std::string& dir) {
  const std::string path = dir + "/" + kIntroClip;
  // An existing clip is kept as it is, so a change to IntroClipSpec shows only after the old file
  // is deleted. Because this test comes first, a machine without an encoder still succeeds when
  // the clip is present.
  if (Files::FileExists(path)) return true;
  if (engine::TestClipCodecName().empty()) {
    Log::Error("The intro clip cannot be written: this FFmpeg build has no encoder for test clips");
    return false;
  }
  if (!Files::CreateDirectory(dir + "/Intro")) return false;
  // Written beside its place and renamed, so an interrupted build never leaves half a clip.
  const std::string staging = dir + "/Intro/.Zibbo_logo.partial.mp4";
  if (!engine::WriteTestClip(staging, IntroClipSpec())) return false;
  return Files::Move(staging, path);
}

bool ContentBuilder::Build(const BuildOptions& options) {
  if (options.outDir.empty()) {
    Log::Error("No output folder given");
    return false;
  }
  // Read before the output folder is created, so a bad recipe ends the build with nothing written.
  auto recipes = ReadRecipes(options.sourcesDir);
  if (!recipes) return false;
  if (!Files::CreateDirectory(options.outDir)) return false;
  const bool canEncode = !engine::TestClipCodecName().empty();
  bool ok = true;
  std::vector<PackageRecipe> built;
  for (const PackageRecipe& recipe : *recipes) {
    // Deliberately broken and test-only packages are skipped without a message unless their option
    // is on. A recipe that is both needs both options.
    if (recipe.broken != BrokenKind::None && !options.broken) continue;
    if (recipe.testOnly && !options.test) continue;
    const bool clips = recipe.kind == PackageKind::Video || recipe.kind == PackageKind::ClipArchive;
    // A missing encoder is not a failure of the build: the package is skipped with a warning,
    // stays out of the catalogue, and ok keeps its value.
    if (clips && !canEncode) {
      Log::Warning("Package " + recipe.key +
                   " left unbuilt: this FFmpeg build has no encoder for test clips");
      continue;
    }
    // One failed package does not stop the others, but it is left out of the catalogue and makes
    // the whole build return false.
    if (!BuildPackage(recipe, options.outDir, options.resourcesDir)) {
      ok = false;
      continue;
    }
    const bool unpacks =
        recipe.kind == PackageKind::SpriteStream || recipe.kind == PackageKind::ClipArchive;
    if (unpacks && !options.unpackedDir.empty()) {
      // With the version file last, as a download leaves it: the cache takes it as current.
      auto folder = SafePath::Join(options.unpackedDir, recipe.key);
      const bool written = folder && (recipe.kind == PackageKind::SpriteStream
                                          ? WriteSpriteStreamFolder(recipe, *folder)
                                          : WriteClipArchiveFolder(recipe, *folder));
      // A failed unpacked copy makes the build return false, yet the package is still listed below
      // because its own file was written.
      if (!folder || !written ||
          !Files::WriteText(*folder + "/info.txt", std::to_string(recipe.version)))
        ok = false;
    }
    built.push_back(recipe);
  }
  // Made from built and not from the recipes, so the catalogue names only packages whose files
  // this run wrote. It is written even when some packages failed.
  const std::string catalogue = CatalogueText(built);
  if (!Files::WriteText(options.outDir + "/" + kCatalogueName, catalogue)) return false;
  Log::Info("Wrote " + std::to_string(built.size()) + " packages and " + kCatalogueName + " to " +
            options.outDir);
  return ok;
}

}  // namespace demo_content
