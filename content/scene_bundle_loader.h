// SceneBundleLoader: downloads a fixed list of packages (unpacking sprite streams) before
// it shows its scene object. It does not load engine packages into memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/behaviour.h"

class SceneBundleLoader : public engine::Behaviour {
 public:
  std::vector<std::string> bundleNames;
  engine::Ref<engine::SceneObject> objectToActivate;
  // A data asset whose root holds the ConnectionInfo record; may be unset.
  std::shared_ptr<engine::DataAsset> connectionInfo;

  // The base URL without a connection record: a web server on the developer's machine.
  static constexpr const char* kDevelopmentBaseUrl = "http://127.0.0.1/Databases/";

  void Awake() override;
  void Start() override;
  engine::Routine LoadBundles();
};
