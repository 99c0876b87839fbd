// One environment of the app: its build identity, its custom settings records and its
// ordered lists of start-up steps and export records. Lists may hold empty slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace BrasswickStudios::ApplicationManagement {

using RecordList = std::vector<engine::Ref<engine::Component>>;

// The fourteen values of an environment as a plain object.
class EnvironmentSettingsData {
 public:
  std::string EnvironmentID;
  std::string Version;
  int AndroidBundleVersionCode = 1;
  std::string IOSBuildNumber;
  std::string StandaloneBuildNumber;
  std::string CompanyName;
  std::string ProductName;
  std::string AndroidPackageName;
  std::string IOSBundleIdentifier;
  std::string StandaloneBundleIdentifier;
  // Handles to the environment's own records: the records are shared, not copied.
  RecordList AllCustomSettingsList;
  RecordList ApplicationStartupOrderedList;
  RecordList PreExportSettingsOrderedList;
  RecordList PostExportSettingsOrderedList;

  void CheckEnvironmentLists() {}
};

class EnvironmentSettings : public engine::Component {
 public:
  std::string environmentID;
  std::string version = "0.1";
  int androidBundleVersionCode = 1;
  std::string iOSBuildNumber = "1";
  std::string standaloneBuildNumber = "1";
  std::string companyName;
  std::string productName;
  std::string androidPackageName;
  std::string iOSBundleIdentifier;
  std::string standaloneBundleIdentifier;
  RecordList allCustomSettingsList;
  RecordList applicationStartupOrderedList;
  RecordList preExportSettingsOrderedList;
  RecordList postExportSettingsOrderedList;

  const std::string& EnvironmentID() const { return environmentID; }
  const std::string& Version() const { return version; }
  int AndroidBundleVersionCode() const { return androidBundleVersionCode; }
  const std::string& IOSBuildNumber() const { return iOSBuildNumber; }
  const std::string& StandaloneBuildNumber() const { return standaloneBuildNumber; }
  const std::string& CompanyName() const { return companyName; }
  const std::string& ProductName() const { return productName; }
  const std::string& AndroidPackageName() const { return androidPackageName; }
  const std::string& IOSBundleIdentifier() const { return iOSBundleIdentifier; }
  const std::string& StandaloneBundleIdentifier() const { return standaloneBundleIdentifier; }
  const RecordList& AllCustomSettingsList() const { return allCustomSettingsList; }
  const RecordList& ApplicationStartupOrderedList() const { return applicationStartupOrderedList; }
  const RecordList& PreExportSettingsOrderedList() const { return preExportSettingsOrderedList; }
  const RecordList& PostExportSettingsOrderedList() const { return postExportSettingsOrderedList; }

  // A new object on every call.
  std::shared_ptr<EnvironmentSettingsData> GetData() const;
  template <class T>
  T* GetCustomSettings() const;
};

class EnvironmentSettingsCore {
 public:
  // The first record of the custom settings list that is a T; the other lists are not
  // searched.
  template <class T>
  static T* GetCustomSettings(EnvironmentSettingsData& environmentData) {
    environmentData.CheckEnvironmentLists();
    for (auto& record : environmentData.AllCustomSettingsList)
      if (auto* t = dynamic_cast<T*>(record.get())) return t;
    return nullptr;
  }
};

template <class T>
T* EnvironmentSettings::GetCustomSettings() const {
  auto data = GetData();
  return EnvironmentSettingsCore::GetCustomSettings<T>(*data);
}

}  // namespace BrasswickStudios::ApplicationManagement
