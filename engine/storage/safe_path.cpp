/*
 * Checks paths by their spelling, without asking whether anything exists there. Joining first puts
 * the relative path through a strict part-by-part check, so nothing absolute or climbing is
 * appended; the containment test instead normalises both paths and compares their leading parts.
 */
#include "engine/storage/safe_path.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Normalised parts of an absolute path, without the empty part a trailing "/" leaves.
std::vector<fs::path> NormalParts(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  // When the absolute form cannot be had, the path is compared as given.
  if (ec) absolute = fs::path(path);
  std::vector<fs::path> parts;
  for (const fs::path& part : absolute.lexically_normal())
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

bool SafePath::IsSafeRelative(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find('\0') != std::string::npos) return false;
  if (relative.find('\\') != std::string::npos) return false;
  std::string_view rest(relative);
  while (true) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // An empty part means a doubled or trailing slash: "a//b" yields "a" and then "", and "a/"
    // leaves an empty rest.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::optional<std::string> SafePath::Join(const std::string& base, const std::string& relative) {
  if (!IsSafeRelative(relative)) {
    Log::Error("Refused a path that leaves its folder: " + relative);
    return std::nullopt;
  }
  if (base.empty()) return relative;
  return (fs::path(base) / relative).string();
}

bool SafePath::IsInside(const std::string& base, const std::string& path) {
  if (base.empty() || path.empty()) return false;
  if (base.find('\0') != std::string::npos || path.find('\0') != std::string::npos) return false;
  std::vector<fs::path> baseParts = NormalParts(base);
  std::vector<fs::path> pathParts = NormalParts(path);
  if (pathParts.size() < baseParts.size()) return false;
  // Comparing whole parts, not characters, keeps /data/ab out of /data/a. A path equal to base
  // counts as inside.
  for (size_t i = 0; i < baseParts.size(); ++i)
    if (baseParts[i] != pathParts[i]) return false;
  return true;
}

}  // namespace engine
