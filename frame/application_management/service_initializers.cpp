/*
 * Lets the start-up chain pass through the service steps without delay. The managers hand out
 * futures that are already fulfilled, so the waits fall through and each callback runs on the
 * calling thread.
 */
#include "frame/application_management/service_initializers.h"

#include "engine/core/log.h"
#include "frame/localization/analytics_helper.h"

namespace {

std::shared_future<void> Completed() {
  std::promise<void> done;
  // Fulfilled before the promise is destroyed at the end of the function; the shared state keeps
  // the result. Otherwise get() on the future would throw a broken promise error.
  done.set_value();
  return done.get_future().share();
}

}  // namespace

std::shared_future<void> FirebaseServicesManager::InitializeAllServicesAsync() {
  return Completed();
}
std::shared_future<void> FirebaseCloudMessagingManager::InitializeAsync() {
  return Completed();
}
std::shared_future<void> LocalNotificationsManager::InitializeAsync() {
  return Completed();
}

void AnalyticsApplicationManagerSettings::ExecuteStartupAction(std::function<void()> callback) {
  AnalyticsHelper::Initialize();
  callback();
}

void LocalNotificationsApplicationManagerSettings::ExecuteStartupAction(
    std::function<void()> callback) {
  // Blocks the calling thread, which is harmless only while the future is ready beforehand. Note
  // that wait() does not rethrow an exception held by the future, whereas get() would.
  LocalNotificationsManager::InitializeAsync().wait();
  callback();
}

void EngineServicesApplicationManagerSettings::ExecuteStartupAction(
    std::function<void()> callback) {
  callback();
}

namespace BrasswickStudios::ApplicationManagement {

void FacebookSettings::ExecuteStartupAction(std::function<void()> callback) {
  engine::Log::Info("Check Facebook services");
  engine::Log::Warning("Initialize here the Facebook SDK");
  callback();
}

void FirebaseSettings::ExecuteStartupAction(std::function<void()> callback) {
  FirebaseServicesManager::InitializeAllServicesAsync().wait();
  callback();
}

}  // namespace BrasswickStudios::ApplicationManagement
