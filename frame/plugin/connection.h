// Server-address override for the content catalogue, supplied by the native layer. Nothing
// supplies one in this build, so it always reads as none and the catalogue uses its other
// sources.
#pragma once

#include <optional>
#include <string>

namespace Tollivar {

class Connection {
 public:
  static std::optional<std::string> ServerAddress() { return std::nullopt; }
};

}  // namespace Tollivar
