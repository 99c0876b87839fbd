/*
 * Runs the start-up callback at once, and on export writes the Android package URL into the
 * connection record; an unset asset or record is skipped.
 */
#include "content/asset_bundles_application_manager_settings.h"

#include "content/connection_info.h"

void AssetBundlesApplicationManagerSettings::ExecuteStartupAction(std::function<void()> callback) {
  if (callback) callback();
}

void AssetBundlesApplicationManagerSettings::SetPreExportValues() {
  UpdateUrl();
}

void AssetBundlesApplicationManagerSettings::UpdateUrl() {
  if (!conection) return;
  if (auto* info = conection->Get<ConnectionInfo>()) info->serverUrl = androidAssetBundleUrl;
}
