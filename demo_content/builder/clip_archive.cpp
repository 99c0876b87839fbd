/*
 * Turns a list of clip descriptions into encoded test videos, either zipped or written out as a
 * folder. ReadClipList checks the JSON list; WriteFolder and Zip then send each clip through
 * ClipSpec to EncodedClip and place the bytes under the path from EntryName, so both forms use the
 * same names. EncodedClip keeps its results in a process-wide map behind a mutex, which is what
 * makes the bytes equal between the forms.
 */
#include "demo_content/builder/clip_archive.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "demo_content/builder/zip_writer.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "engine/video/video_encoder.h"

namespace demo_content {
namespace {

using engine::Files;
using engine::Log;
using nlohmann::json;

// Pair i / 2 starts at text[i + 1], so "#ff8000" gives 255, 128, 0 and keeps the alpha of 255; a
// nine-character text sets the alpha as well. The digit test comes before stoul, which would
// accept a sign or a space and throw on other text.
std::optional<engine::Color32> ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair = text.substr(i + 1, 2);
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    v[i / 2] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
  }
  return engine::Color32(v[0], v[1], v[2], v[3]);
}

std::string EntryName(const ClipArchiveSpec& spec, const ArchiveClip& clip) {
  return clip.folder + "/" + spec.filePrefix + clip.file;
}

engine::TestClipSpec ClipSpec(const ClipArchiveSpec& spec, const ArchiveClip& clip) {
  engine::TestClipSpec out;
  out.width = spec.width;
  out.height = spec.height;
  out.fps = spec.fps;
  // Two seconds at 15 fps are 30 frames. A very short clip such as 0.02 s rounds to 0 and is
  // raised to one frame.
  out.frameCount = std::max(1, static_cast<int>(std::lround(clip.seconds * spec.fps)));
  out.baseColor = clip.color;
  // The default label is built without the file prefix, so the "ld_" twin of a clip shows the same
  // text, for example "sc_00 sc_00_Intro".
  out.label = !clip.label.empty()
                  ? clip.label
                  : clip.folder + " " + std::filesystem::path(clip.file).stem().string();
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> ClipArchive::EncodedClip(const engine::TestClipSpec& spec) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<uint8_t>> encoded;
  // The key holds every field that ClipSpec sets. A field added there must be added here too, or
  // two different clips would share one entry.
  const std::string key = spec.label + "|" + std::to_string(spec.width) + "x" +
                          std::to_string(spec.height) + "|" + std::to_string(spec.fps) + "|" +
                          std::to_string(spec.frameCount) + "|" +
                          std::to_string(spec.baseColor.r) + "," +
                          std::to_string(spec.baseColor.g) + "," +
                          std::to_string(spec.baseColor.b) + "," + std::to_string(spec.baseColor.a);
  // Held through the encoding: a second caller with the same spec waits and then finds the
  // finished bytes. It also guards the counter.
  std::lock_guard lock(mutex);
  if (auto it = encoded.find(key); it != encoded.end()) return it->second;
  static int counter = 0;
  // The process id separates builds running at the same time, the counter separates the clips
  // within one.
  const std::string staging = (std::filesystem::temp_directory_path() /
                               ("zibbo-clip-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++) + ".mp4"))
                                  .string();
  std::optional<std::vector<uint8_t>> bytes;
  if (engine::WriteTestClip(staging, spec)) bytes = Files::ReadBytes(staging);
  // Removed whether or not the encoding worked. A failure is not stored in the map, so a later
  // call tries again.
  Files::DeleteRecursive(staging);
  if (!bytes) {
    Log::Error("The clip \"" + spec.label + "\" was not encoded");
    return std::nullopt;
  }
  encoded[key] = *bytes;
  return bytes;
}

std::optional<std::vector<ArchiveClip>> ClipArchive::ReadClipList(const std::string& path) {
  auto text = Files::ReadText(path);
  if (!text) {
    Log::Error("No clip list at " + path);
    return std::nullopt;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an array and so ends
  // in the same error.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_array()) {
    Log::Error(path + ": expected a JSON array of clips");
    return std::nullopt;
  }
  std::vector<ArchiveClip> clips;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& c = j[i];
    const std::string where = path + ": /" + std::to_string(i);
    ArchiveClip clip;
    if (!c.is_object() || !c.contains("folder") || !c["folder"].is_string() ||
        !c.contains("file") || !c["file"].is_string()) {
      Log::Error(where + ": a clip needs a folder and a file");
      return std::nullopt;
    }
    // A misspelt optional field is reported here instead of silently leaving the default in place.
    // One bad entry rejects the whole list.
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "folder" && it.key() != "file" && it.key() != "seconds" &&
          it.key() != "color" && it.key() != "label") {
        Log::Error(where + "/" + it.key() + ": unknown field");
        return std::nullopt;
      }
    clip.folder = c["folder"].get<std::string>();
    clip.file = c["file"].get<std::string>();
    if (c.contains("label")) {
      if (!c["label"].is_string()) {
        Log::Error(where + "/label: expected a string");
        return std::nullopt;
      }
      clip.label = c["label"].get<std::string>();
    }
    // The slash tests keep every clip exactly one folder deep, the shape that EntryName builds.
    if (!engine::SafePath::IsSafeRelative(clip.folder + "/" + clip.file) ||
        clip.folder.find('/') != std::string::npos || clip.file.find('/') != std::string::npos) {
      Log::Error(where + ": folder and file must be plain names");
      return std::nullopt;
    }
    if (c.contains("seconds")) {
      if (!c["seconds"].is_number() || c["seconds"].get<float>() <= 0 ||
          c["seconds"].get<float>() > 60) {
        Log::Error(where + "/seconds: must lie in (0, 60]");
        return std::nullopt;
      }
      clip.seconds = c["seconds"].get<float>();
    }
    if (c.contains("color")) {
      auto color = c["color"].is_string() ? ParseColor(c["color"].get<std::string>()) : std::nullopt;
      if (!color) {
        Log::Error(where + "/color: expected \"#rrggbb\"");
        return std::nullopt;
      }
      clip.color = *color;
    }
    clips.push_back(clip);
  }
  return clips;
}

std::vector<std::string> ClipArchive::EntryNames(const ClipArchiveSpec& spec) {
  std::vector<std::string> names;
  for (const ArchiveClip& clip : spec.clips) names.push_back(EntryName(spec, clip));
  return names;
}

bool ClipArchive::WriteFolder(const ClipArchiveSpec& spec, const std::string& folder) {
  for (const ArchiveClip& clip : spec.clips) {
    auto bytes = EncodedClip(ClipSpec(spec, clip));
    auto path = engine::SafePath::Join(folder, EntryName(spec, clip));
    // The order matters: bytes and path are dereferenced only after both were tested, and the
    // clip's folder is created before the write. The first failure stops the run and leaves
    // earlier clips on disk.
    if (!bytes || !path ||
        !Files::CreateDirectory(std::filesystem::path(*path).parent_path().string()) ||
        !Files::WriteBytes(*path, *bytes)) {
      Log::Error("The clip " + EntryName(spec, clip) + " was not written");
      return false;
    }
  }
  return true;
}

std::optional<std::vector<uint8_t>> ClipArchive::Zip(const ClipArchiveSpec& spec) {
  ZipWriter zip;
  for (const ArchiveClip& clip : spec.clips) {
    auto bytes = EncodedClip(ClipSpec(spec, clip));
    if (!bytes) return std::nullopt;
    // EncodedClip returns a copy of the stored bytes, so moving them into the zip leaves the map's
    // entry intact.
    zip.Add(EntryName(spec, clip), std::move(*bytes));
  }
  // The unpacking index of a package with no sprite frames.
  zip.Add("content/metadata.xml", std::string());
  return zip.Finish();
}

}  // namespace demo_content
