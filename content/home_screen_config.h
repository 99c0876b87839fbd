// The home screen's configuration and the in-memory state of its tiles.
//
// The package "HomeConfig" holds a data asset "HomeConfig" whose root carries a
// HomeScreenConfig; its `content` references one data asset per tile, each with a
// HomeScreenTileConfig on its root. The hosts' own tile configurations are data assets of
// the same form packed with the app ("Tiles/<name>").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"

enum class ContentType : int32_t {
  InteractiveEpisode = 0,
  Cartoon = 1,
  Minigame = 2,
  ComingSoon = 3,
  Bundle = 4,
  Gift = 5
};

class HomeScreenTileConfig : public engine::Component {
 public:
  int32_t order = 1;
  std::string contentName;
  std::string contentDescription;
  ContentType contentType = ContentType::InteractiveEpisode;
  std::shared_ptr<engine::Sprite> contentBannerUnlocked;
  int32_t tileWidth = 1;
  std::vector<std::shared_ptr<engine::Sprite>> contentPreview;
  std::string sceneName;
  std::string internalId;
  std::string creditsTitle;
  std::string credits1;
  std::string credits2;
  std::string credits3;

  // contentName with every "Title" removed: the name analytics events carry.
  std::string EventName() const;
};

// A tile configuration as the screens pass it around: the data asset that owns it.
using TileConfigAsset = std::shared_ptr<engine::DataAsset>;
// The configuration on the asset's root, or null (no asset, or a root without one).
const HomeScreenTileConfig* TileConfigOf(const TileConfigAsset& asset);

class HomeScreenConfig : public engine::Component {
 public:
  std::vector<TileConfigAsset> content;
};

// What the app knows about one tile's packages while it runs.
class BundleInfo {
 public:
  bool IsDownloading() const { return isDownloading_; }
  void SetIsDownloading(bool value) { isDownloading_ = value; }
  bool IsDownloaded() const { return isDownloaded_; }
  void SetIsDownloaded(bool value) { isDownloaded_ = value; }
  bool IsNewContent() const { return isNewContent_; }
  void SetIsNewContent(bool value) { isNewContent_ = value; }

 private:
  bool isDownloading_ = false;
  bool isDownloaded_ = false;
  bool isNewContent_ = false;
};

// The tile states by internalId, kept for the whole process (across scene loads).
class BundleInfoMemoryCache {
 public:
  static inline std::map<std::string, std::shared_ptr<::BundleInfo>> BundleInfo;

  // The entry of a tile. A lookup of a tile without one makes a fresh entry, with a
  // warning, so a caller that ran before the gallery's check never dereferences nothing.
  static ::BundleInfo& Get(const std::string& internalId);
  // Adds a fresh entry unless the tile has one; true when it added.
  static bool AddIfMissing(const std::string& internalId);
  // Replaces the tile's entry by a fresh one.
  static void Replace(const std::string& internalId);
  static void ResetForTests() { BundleInfo.clear(); }
};
