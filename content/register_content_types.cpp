#include "content/register_content_types.h"

#include "content/asset_bundles_application_manager_settings.h"
#include "content/connection_info.h"
#include "content/downloader.h"
#include "content/scene_bundle_loader.h"
#include "engine/core/type_registry.h"

void RegisterContentTypes(engine::TypeRegistry& registry) {
  registry.Component<ConnectionInfo>("ConnectionInfo")
      .Field("serverUrl", &ConnectionInfo::serverUrl);
  registry
      .Component<AssetBundlesApplicationManagerSettings>("AssetBundlesApplicationManagerSettings")
      .Field("androidAssetBundleUrl",
             &AssetBundlesApplicationManagerSettings::androidAssetBundleUrl)
      .Field("iosAssetBundleUrl", &AssetBundlesApplicationManagerSettings::iosAssetBundleUrl)
      .Field("conection", &AssetBundlesApplicationManagerSettings::conection);
  registry.Component<Downloader, engine::Behaviour>("Downloader");
  registry.Component<SceneBundleLoader, engine::Behaviour>("SceneBundleLoader")
      .Field("bundleNames", &SceneBundleLoader::bundleNames)
      .Field("objectToActivate", &SceneBundleLoader::objectToActivate)
      .Field("connectionInfo", &SceneBundleLoader::connectionInfo);
}
