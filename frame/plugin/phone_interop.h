// Device services of the native layer: opening links, the store's rating screen and the
// device id. The rating screen and the device id are stand-ins in this build.
#pragma once

#include <string>

namespace Tollivar {

class PhoneInterop {
 public:
  // Opens http, https and mailto links with the system's handler, without a shell; any
  // other scheme is refused with an error log.
  static void OpenLink(const std::string& url);
  // Only logs.
  static void OpenRateAppScreen();
  // The same fixed text on every device: never use it to tell devices apart.
  static std::string GetDeviceUniqueId();
};

}  // namespace Tollivar
