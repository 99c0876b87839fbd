#include "engine/render/render_device.h"

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace engine {

bool RenderDevice::SaveScreenshot(const std::string& path) {
  std::optional<Image> pixels = ReadPixels();
  if (!pixels || pixels->empty()) {
    Log::Error(std::string("Cannot take a screenshot: the ") + Name() +
               " render device keeps no pixels");
    return false;
  }
  // The screen shows no transparency: a camera's clear alpha must not make the file see-through.
  Color32* p = pixels->data();
  for (size_t i = 0, n = pixels->GetPixels32().size(); i < n; ++i) p[i].a = 255;
  // Screenshots are taken every frame in some runs: speed over file size.
  std::vector<uint8_t> png = EncodePng(*pixels, PngCompression::Fast);
  if (png.empty()) return false;
  return Files::WriteBytes(path, png);  // logs its own failure
}

}  // namespace engine
