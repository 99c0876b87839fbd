// The push-notification service. This build has no native service: the access point hands
// out a fake whose operations do nothing.
#pragma once

#include <memory>

namespace Tollivar {

class IPushNotificationPlugin {
 public:
  virtual ~IPushNotificationPlugin() = default;
  virtual void EnablePushNotifications() = 0;
  virtual void DisablePushNotifications() = 0;
};

class FakePushNotificationPlugin : public IPushNotificationPlugin {
 public:
  void EnablePushNotifications() override {}
  void DisablePushNotifications() override {}
};

class PushNotificationPlugin {
 public:
  // A new object on every call; do not compare instances.
  static std::unique_ptr<IPushNotificationPlugin> Instance() {
    return std::make_unique<FakePushNotificationPlugin>();
  }
};

}  // namespace Tollivar
