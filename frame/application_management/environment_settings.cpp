/*
 * Copies the environment's values into a separate plain object, which is also what the typed
 * lookup of custom settings searches.
 */
#include "frame/application_management/environment_settings.h"

namespace BrasswickStudios::ApplicationManagement {

std::shared_ptr<EnvironmentSettingsData> EnvironmentSettings::GetData() const {
  auto d = std::make_shared<EnvironmentSettingsData>();
  d->EnvironmentID = environmentID;
  d->Version = version;
  d->AndroidBundleVersionCode = androidBundleVersionCode;
  d->IOSBuildNumber = iOSBuildNumber;
  d->StandaloneBuildNumber = standaloneBuildNumber;
  d->CompanyName = companyName;
  d->ProductName = productName;
  d->AndroidPackageName = androidPackageName;
  d->IOSBundleIdentifier = iOSBundleIdentifier;
  d->StandaloneBundleIdentifier = standaloneBundleIdentifier;
  // Each list copy has its own slots but points at the same records. GetCustomSettings depends on
  // that: the record it returns is still owned by the environment after the temporary data object
  // is gone.
  d->AllCustomSettingsList = allCustomSettingsList;
  d->ApplicationStartupOrderedList = applicationStartupOrderedList;
  d->PreExportSettingsOrderedList = preExportSettingsOrderedList;
  d->PostExportSettingsOrderedList = postExportSettingsOrderedList;
  return d;
}

}  // namespace BrasswickStudios::ApplicationManagement
