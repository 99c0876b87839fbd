// TextAsset: a text or binary file shipped in a package or the packed resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace engine {

class TextAsset {
 public:
  TextAsset(std::string assetName, std::vector<uint8_t> content)
      : name_(std::move(assetName)), bytes_(std::move(content)) {}
  const std::string& name() const { return name_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;
};

template <>
struct AssetTraits<TextAsset> {
  static constexpr const char* kind = "text asset";
  static std::string NameOf(const TextAsset& t) { return t.name(); }
};

}  // namespace engine
