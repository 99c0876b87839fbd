/*
 * Keeps an object hidden while the listed packages download one after another, then shows it and
 * broadcasts that databases may load. Start() sets the base path and URL before it starts the
 * routine, because the downloads go through the shared manager.
 */
#include "content/scene_bundle_loader.h"

#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "frame/plugin/file_system_plugin.h"

namespace {

std::string Format(const char* head, size_t n, size_t count, const std::string& key) {
  return std::string(head) + " " + std::to_string(n) + "/" + std::to_string(count) + " " + key;
}

}  // namespace

// Done in Awake(), ahead of Start(), so the object is hidden before the first download begins.
void SceneBundleLoader::Awake() {
  if (objectToActivate) objectToActivate->SetActive(false);
}

void SceneBundleLoader::Start() {
  Tollivar::IO::FileSystemPlugin::SetupBasePath();
  BundlesManager& manager = BundlesManager::Instance();
  manager.SetVerbose(true);
  ConnectionInfo* info = connectionInfo ? connectionInfo->Get<ConnectionInfo>() : nullptr;
  // A missing asset and an asset without the record both end at the development URL.
  manager.SetBaseUrl(info ? info->serverUrl : kDevelopmentBaseUrl);
  StartRoutine(LoadBundles());
}

engine::Routine SceneBundleLoader::LoadBundles() {
  engine::Log::Info("Loading bundles");
  const size_t count = bundleNames.size();
  for (size_t i = 0; i < count; ++i) {
    std::string key = bundleNames[i];
    engine::Log::Info(Format("Loading bundle", i + 1, count, key));
    co_await BundlesManager::DownloadAssetBundleIfNotCached(key, this,
                                                            std::make_shared<DownloadStatus>());
    // A failure is only logged: the loop goes on, and the object is shown even if packages failed.
    if (BundlesManager::Instance().hasError)
      engine::Log::Error(Format("Error while loading bundle", i + 1, count, key));
    else
      engine::Log::Info(Format("Loaded bundle", i + 1, count, key));
  }
  engine::Log::Info("Bundles loaded");
  co_await engine::NextFrame();
  if (engine::SceneObject* shown = objectToActivate.get()) {
    shown->SetActive(true);
    // Sprite databases below the object load once their packages are on disk; they take
    // the message through their registered "LoadDatabase" method.
    engine::BroadcastMessage(*shown, "LoadDatabase",
                             engine::SendMessageOptions::DontRequireReceiver);
  }
}
