// The checks a downloaded package passes before it replaces the cached one: each reads
// what the app will read from the package later, with the app's own readers. Each gives
// an empty text when the package is sound, else why it is not (for one error line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace package_check {

// An engine package: it opens, its manifest reads, and every listed asset inflates whole
// within the inflate limits. `key` names the package in the readers' own error lines.
std::string EnginePackage(const std::vector<uint8_t>& bytes, const std::string& key);

// A video file: it opens, holds a video stream with a picture size and a decoder, and no
// frame of its index lies past the end of the file (a cut download).
std::string VideoFile(const std::string& path);

// An unpacked sprite stream (the archive's content, "content" folder included): both
// indexes ("content/metadata.xml" and "metadata.xml") parse and every row lies inside
// "data.dat", and "database.xml" parses as a sprite configuration. A package of video clips
// in folders (no sprite files, an empty "content/metadata.xml") passes when it holds clips
// and each one passes VideoFile.
std::string SpriteStreamFolder(const std::string& folder, const std::string& key);

}  // namespace package_check
