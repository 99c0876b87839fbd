// The content server's settings record of an environment: a start-up step that does
// nothing at run time, and a build-export record that copies the package URL into the
// connection record.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/core/component.h"
#include "frame/application_management/startup_interfaces.h"

class AssetBundlesApplicationManagerSettings
    : public engine::Component,
      public BrasswickStudios::ApplicationManagement::IApplicationStartup,
      public BrasswickStudios::ApplicationManagement::IPreExportSettings {
 public:
  std::string androidAssetBundleUrl;
  std::string iosAssetBundleUrl;  // read by nothing
  // A data asset whose root holds the ConnectionInfo record.
  std::shared_ptr<engine::DataAsset> conection;

  void ExecuteStartupAction(std::function<void()> callback) override;
  // Build tooling: runs when a build is exported, not in the app.
  void SetPreExportValues();
  void UpdateUrl();
};
