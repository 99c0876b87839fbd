/*
 * Logs each link before handing it to the engine's device layer; the other two calls reach no
 * device service.
 */
#include "frame/plugin/phone_interop.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace Tollivar {

void PhoneInterop::OpenLink(const std::string& url) {
  engine::Log::Info("Open link: " + url);
  engine::Device::OpenURL(url);
}

void PhoneInterop::OpenRateAppScreen() {
  engine::Log::Info("Rate my app!!!!");
}

std::string PhoneInterop::GetDeviceUniqueId() {
  return "FAKE DEVICE ID";
}

}  // namespace Tollivar
