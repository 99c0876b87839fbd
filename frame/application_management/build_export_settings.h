// Records an environment carries for the build tooling. They do nothing when the app runs;
// they exist so that an environment naming them loads, with their fields.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "frame/application_management/startup_interfaces.h"

// Declared in the global namespace, unlike the other records here, which is why its interfaces are
// written with their full names. Moving it into the namespace changes the type's qualified name
// for every user.
class PackagesApplicationManagerSettings
    : public engine::Component,
      public BrasswickStudios::ApplicationManagement::IPreExportSettings,
      public BrasswickStudios::ApplicationManagement::IPostExportSettings {
 public:
  std::vector<std::string> packagesToAddInBuild;
  std::vector<std::string> packagesToRemoveFromBuild;
  void SetPreExportValues() {}
  // The cast to void only marks the parameter as deliberately unused.
  void SetPostExportValues(const std::string& pathToBuiltProject) { (void)pathToBuiltProject; }
};

namespace BrasswickStudios::ApplicationManagement {

// Plain data with defaults and read-only accessors. The list accessors return references into this
// object, so they must not be kept beyond its lifetime.
class XcodeSettings : public engine::Component, public IPostExportSettings {
 public:
  struct PlistKeyValue {
    std::string Key;
    std::string Value;
  };
  static constexpr int LANGUAGE_CODE_LENGTH = 2;

  // With the defaults, index 0 falls on the single entry of languages, "en". Whoever shortens or
  // reorders that list has to keep the index in step, since nothing here checks it.
  int defaultLanguageIndex = 0;
  std::vector<std::string> languages{"en"};
  bool pushNotification = false;
  bool isDevelopmentPushNotification = false;
  bool gameCenter = false;
  bool signInWithApple = false;
  // The one switch that starts out on; a record that leaves it unset therefore gets true, where
  // the others get false.
  bool enableBitcode = true;
  std::vector<PlistKeyValue> plistStringsToAdd;
  std::vector<std::string> plistStringsToRemove;

  int DefaultLanguageIndex() const { return defaultLanguageIndex; }
  const std::vector<std::string>& Languages() const { return languages; }
  bool PushNotification() const { return pushNotification; }
  bool IsDevelopmentPushNotification() const { return isDevelopmentPushNotification; }
  bool GameCenter() const { return gameCenter; }
  bool SignInWithApple() const { return signInWithApple; }
  const std::vector<PlistKeyValue>& PlistStringsToAdd() const { return plistStringsToAdd; }
  const std::vector<std::string>& PlistStringsToRemove() const { return plistStringsToRemove; }
};

class AndroidManifestSettings : public engine::Component,
                                public IPreExportSettings,
                                public IPostExportSettings {};
// This type and the three after it add no members, so only the type itself tells one such record
// from another.
class AssetDatabaseSettings : public engine::Component, public IPreExportSettings {};
class CloudBuildSettings : public engine::Component, public IPreExportSettings {};
class IconsSettings : public engine::Component, public IPreExportSettings {};
class ScriptingDefineSymbolsSettings : public engine::Component, public IPreExportSettings {};

}  // namespace BrasswickStudios::ApplicationManagement
