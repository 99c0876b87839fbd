// The engine's file operations. Writes are atomic (temporary file, fsync, rename), so a
// crash never leaves a half-written file under the final name. Nothing here throws: a
// failure gives none or false with an error log naming the path and the OS reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
  static std::optional<std::string> ReadText(const std::string& path);

  // Missing parent folders are created; an existing file is replaced whole.
  static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
  static bool WriteText(const std::string& path, const std::string& text);

  // Queries: false without a log when nothing is there.
  static bool Exists(const std::string& path);  // file or folder
  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);

  // Creates the folder and its missing parents; true when it already exists.
  static bool CreateDirectory(const std::string& path);
  // Removes a file or a whole tree; true also when nothing was there.
  static bool DeleteRecursive(const std::string& path);
  // Removes a file or an empty folder; false when nothing was there or the folder is not empty.
  static bool Delete(const std::string& path);
  // Names (not paths) of the entries of a folder, sorted bytewise.
  static std::vector<std::string> List(const std::string& dir);
  // Renames, creating the missing parents of to; falls back to copy and delete across
  // file systems. An existing file at to is replaced; an existing folder only when empty.
  static bool Move(const std::string& from, const std::string& to);

  // True for a name (not a path) the temporary of an atomic write or of a move across file
  // systems takes: "." + target name + ".tmp" + process id + "-" + number. A process killed
  // mid-write leaves such names behind; whoever owns the folder removes them.
  static bool IsWriteTemporary(const std::string& fileName);
};

}  // namespace engine
