/*
 * Saves what the virtual ReadPixels returns, so a device that does not override it logs the error
 * and gives false.
 */
#include "engine/render/render_device.h"

#include "engine/core/log.h"
#include "engine/render/screenshot_writer.h"

namespace engine {

bool RenderDevice::SaveScreenshot(const std::string& path) {
  std::optional<Image> pixels = ReadPixels();
  if (!pixels || pixels->empty()) {
    Log::Error(std::string("Cannot take a screenshot: the ") + Name() +
               " render device keeps no pixels");
    return false;
  }
  return WriteScreenshotFile(std::move(*pixels), path);
}

}  // namespace engine
