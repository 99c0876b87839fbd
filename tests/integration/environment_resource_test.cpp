// The shipped environment resource loads whole: its start-up steps in the order the first
// launch runs them, and every export record with its role.
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/type_registry.h"
#include "frame/application_management/build_export_settings.h"
#include "frame/application_management/startup_interfaces.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using namespace BrasswickStudios::ApplicationManagement;

// Starts the app, takes its current environment and checks the records by their runtime types: the
// start-up list by exact class and position, the export lists by the interface each entry
// implements, and two custom settings by lookup.
TEST(EnvironmentResource, ListsTheStartupStepsInOrderAndEveryExportRecord) {
  AppRun run;
  EnvironmentSettings* environment = ApplicationManager::CurrentEnvironment();
  ASSERT_NE(environment, nullptr);
  std::vector<std::string> steps;
  for (const auto& record : environment->ApplicationStartupOrderedList()) {
    // A null record must end the test here, since typeid below dereferences it.
    ASSERT_TRUE(record);
    EXPECT_NE(dynamic_cast<IApplicationStartup*>(record.get()), nullptr);
    steps.push_back(engine::TypeNameOf(typeid(*record)));
  }
  const std::string ns = "BrasswickStudios::ApplicationManagement::";
  // Comparing whole vectors makes a missing, extra, repeated or swapped step fail; the last three
  // types sit outside the namespace, so they take no prefix.
  EXPECT_EQ(steps, (std::vector<std::string>{ns + "GDPRSettings", ns + "AdsSettings",
                                             ns + "ARSettings", ns + "PrefabSpawnerSettings",
                                             ns + "FacebookSettings", ns + "FirebaseSettings",
                                             "AnalyticsApplicationManagerSettings",
                                             "LocalNotificationsApplicationManagerSettings",
                                             "EngineServicesApplicationManagerSettings"}));
  // A null entry fails too, as its cast yields null, but an empty list passes unchecked.
  for (const auto& record : environment->PreExportSettingsOrderedList())
    EXPECT_NE(dynamic_cast<IPreExportSettings*>(record.get()), nullptr);
  for (const auto& record : environment->PostExportSettingsOrderedList())
    EXPECT_NE(dynamic_cast<IPostExportSettings*>(record.get()), nullptr);
  auto* xcode = environment->GetCustomSettings<XcodeSettings>();
  // Fatal because the next line dereferences the pointer.
  ASSERT_NE(xcode, nullptr);
  EXPECT_EQ(xcode->Languages(), std::vector<std::string>{"en"});
  EXPECT_NE(environment->GetCustomSettings<PackagesApplicationManagerSettings>(), nullptr);
}
