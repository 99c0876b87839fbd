// ConnectionInfo: the configured base URL of the content server, a record of a data asset
// that the download scene, the gallery and the scene package loader reference.
#pragma once

#include <string>

#include "engine/core/component.h"

class ConnectionInfo : public engine::Component {
 public:
  std::string serverUrl;
};
