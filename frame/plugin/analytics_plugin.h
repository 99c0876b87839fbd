// Hook through which design events would reach a native analytics layer; set by the
// analytics helper, never invoked by the bridge in this build.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tollivar {

class AnalyticsPlugin {
 public:
  static inline std::function<void(const std::vector<std::string>& parts)> RegisterDesignEventImpl;
};

}  // namespace Tollivar
