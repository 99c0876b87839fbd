// Builds a zip archive in memory, entries in the order they were added, with a fixed time
// stamp, so the same entries always give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo_content {

class ZipWriter {
 public:
  // A later entry of the same name replaces the earlier one in its place.
  void Add(const std::string& name, std::vector<uint8_t> bytes);
  void Add(const std::string& name, const std::string& text);

  // The archive (deflated entries); none with an error log when libzip fails.
  std::optional<std::vector<uint8_t>> Finish() const;

 private:
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries_;
};

}  // namespace demo_content
