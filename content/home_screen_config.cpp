/*
 * Reads tile configurations from their data assets and manages the shared map of tile states, in
 * which a null entry counts as a missing one.
 */
#include "content/home_screen_config.h"

#include "engine/core/log.h"

std::string HomeScreenTileConfig::EventName() const {
  std::string name = contentName;
  static const std::string kTitle = "Title";
  // The search goes on from the place of the cut: "TitleFarmTitle" becomes "Farm".
  for (size_t at = name.find(kTitle); at != std::string::npos; at = name.find(kTitle, at))
    name.erase(at, kTitle.size());
  return name;
}

const HomeScreenTileConfig* TileConfigOf(const TileConfigAsset& asset) {
  return asset ? asset->Get<HomeScreenTileConfig>() : nullptr;
}

BundleInfo& BundleInfoMemoryCache::Get(const std::string& internalId) {
  auto it = BundleInfo.find(internalId);
  if (it == BundleInfo.end() || !it->second) {
    engine::Log::Warning("No tile state for '" + internalId + "'; a fresh one is made.");
    // The key may exist with a null value, which a plain insert would leave in place.
    it = BundleInfo.insert_or_assign(internalId, std::make_shared<::BundleInfo>()).first;
  }
  return *it->second;
}

bool BundleInfoMemoryCache::AddIfMissing(const std::string& internalId) {
  auto it = BundleInfo.find(internalId);
  if (it != BundleInfo.end() && it->second) return false;
  BundleInfo[internalId] = std::make_shared<::BundleInfo>();
  return true;
}

// A reference obtained from Get before this call does not follow to the new entry; call Get again.
void BundleInfoMemoryCache::Replace(const std::string& internalId) {
  BundleInfo[internalId] = std::make_shared<::BundleInfo>();
}
