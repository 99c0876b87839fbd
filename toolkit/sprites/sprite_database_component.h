// SpriteDatabaseComponent: owns the sprite database of a scene: a configuration shipped
// with the scene and its atlas textures, or the "database.xml" and image blob of a
// downloaded content package.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/core/behaviour.h"
#include "engine/render/texture.h"
#include "toolkit/sprites/sprite_database.h"

class SpriteDatabaseComponent : public engine::Behaviour {
 public:
  // Content-package key ("Episode1/Scene01"); when set the database comes from that
  // package's folder. Refused (error log, empty database) when absolute or with "..".
  std::string dbAssetBundleName;
  std::string localAssetBundlePath;
  bool useLocal = false;
  // Look for the package folder in the packed read-only folder instead of the package cache.
  bool isStreamingAsset = false;
  // The configuration when no package key is set.
  std::shared_ptr<engine::TextAsset> configuration;
  // Atlas pages of the configuration, named "textureImage" + number; bound to the
  // configuration's texture handles in the order of their numbers.
  std::vector<std::shared_ptr<engine::Texture>> textures;
  // Reload on the next frame.
  bool refreshDatabase = false;
  // The loaded database, shared with the renderers that started on it.
  std::shared_ptr<::SpriteDatabase> spriteDatabase;

  std::shared_ptr<::SpriteDatabase> SpriteDatabase() const { return spriteDatabase; }
  // The database a user of `component` draws from: the component's, else (no component, or
  // one holding none) the global database; none when neither exists.
  static std::shared_ptr<::SpriteDatabase> DatabaseOrGlobal(
      const SpriteDatabaseComponent* component);

  // Replaces the database with a newly loaded one. Throws SpriteDatabaseFormatError or
  // SpriteBlobIndexError for malformed files (the partial database stays), and
  // std::invalid_argument for a texture name without a number.
  void LoadDatabase();
  // Drops the database's cached textures and this component's share of the database.
  void DisposeDatabase();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadFromConfiguration();
  void LoadFromPackage();
};
