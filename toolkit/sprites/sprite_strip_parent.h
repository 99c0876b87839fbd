// SpriteStripParent: name prefixes put in front of the strip names of the strip renderers
// below its object (outermost ancestor first, one parent's prefixes joined without separator).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

class SpriteStripParent : public engine::Component {
 public:
  std::vector<std::string> prefixes;
};
