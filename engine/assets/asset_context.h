// Resolves {"asset": "name"} while a description loads: a package loader overrides Load
// to look in the package first; the default looks in the packed resources.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class AssetContext {
 public:
  virtual ~AssetContext() = default;
  // The asset of this kind (typeid of Template, DataAsset, ...) and name, or null when
  // there is none (the caller reports it).
  virtual std::shared_ptr<void> Load(std::type_index kind, const std::string& name);

  // The packed resources only.
  static AssetContext& Default();
};

using AssetMap = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>;

// Passes lookups on and keeps every asset found, so a template can hold on to what its
// description names.
class RecordingAssetContext : public AssetContext {
 public:
  explicit RecordingAssetContext(AssetContext* next) : next_(next ? next : &Default()) {}
  std::shared_ptr<void> Load(std::type_index kind, const std::string& name) override;
  AssetMap& found() { return found_; }

 private:
  AssetContext* next_;
  AssetMap found_;
};

// Serves a fixed set of assets (a template's, recorded when it was validated).
class FixedAssetContext : public AssetContext {
 public:
  explicit FixedAssetContext(const AssetMap& assets) : assets_(assets) {}
  std::shared_ptr<void> Load(std::type_index kind, const std::string& name) override;

 private:
  const AssetMap& assets_;
};

}  // namespace engine
