/*
 * Answers lookups by kind and name from the packed resources, from another context whose hits are
 * remembered, or from a fixed map.
 */
#include "engine/assets/asset_context.h"

#include "engine/assets/resources.h"

namespace engine {

std::shared_ptr<void> AssetContext::Load(std::type_index kind, const std::string& name) {
  return Resources::LoadAsset(kind, name);
}

AssetContext& AssetContext::Default() {
  static AssetContext context;
  return context;
}

std::shared_ptr<void> RecordingAssetContext::Load(std::type_index kind, const std::string& name) {
  auto key = std::make_pair(kind, name);
  if (auto it = found_.find(key); it != found_.end()) return it->second;
  std::shared_ptr<void> asset = next_->Load(kind, name);
  // A miss is not stored, so the next lookup of that key asks next_ again.
  if (asset) found_[key] = asset;
  return asset;
}

std::shared_ptr<void> FixedAssetContext::Load(std::type_index kind, const std::string& name) {
  auto it = assets_.find(std::make_pair(kind, name));
  return it == assets_.end() ? nullptr : it->second;
}

}  // namespace engine
