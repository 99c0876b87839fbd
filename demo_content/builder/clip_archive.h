// Clip archives: a zip of labelled test clips in folders, with the empty unpacking index
// "content/metadata.xml", as the episodes' video packages are served. One clip list gives
// the low- and high-definition twins: the same folders and clips at another picture size,
// the file names with a prefix ("ld_") or without.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/video/video_encoder.h"

namespace demo_content {

struct ArchiveClip {
  std::string folder;  // "sc_00"
  std::string file;    // "sc_00_Intro.mp4", without the prefix
  float seconds = 2;
  engine::Color32 color = engine::Color32(60, 60, 160, 255);
  std::string label;  // written on every frame; empty: "<folder> <file stem>"
};

struct ClipArchiveSpec {
  int width = 480;
  int height = 270;
  int fps = 15;
  std::string filePrefix;  // "ld_" or ""
  std::vector<ArchiveClip> clips;
};

class ClipArchive {
 public:
  // The clip list file: a JSON array of {"folder", "file", "seconds", "color", "label"}. None with an
  // error log naming the file and the entry at fault.
  static std::optional<std::vector<ArchiveClip>> ReadClipList(const std::string& path);
  // "<folder>/<prefix><file>" of every clip.
  static std::vector<std::string> EntryNames(const ClipArchiveSpec& spec);
  // Every clip with its label, written below `folder` as it unpacks
  // (without "content/"). False with an error log.
  static bool WriteFolder(const ClipArchiveSpec& spec, const std::string& folder);
  // The archive bytes; none with an error log.
  static std::optional<std::vector<uint8_t>> Zip(const ClipArchiveSpec& spec);
  // One encoded clip. Each spec is encoded once per process and its bytes kept, so every
  // archive, unpacked folder and plain video written from the same spec in one run holds
  // the same bytes (a build writes both forms; tests build twice). None with an error log.
  static std::optional<std::vector<uint8_t>> EncodedClip(const engine::TestClipSpec& spec);
};

}  // namespace demo_content
