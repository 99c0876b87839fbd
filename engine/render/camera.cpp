#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/platform/screen.h"

namespace engine {

int Camera::pixelWidth() const {
  return std::max(1, static_cast<int>(std::lround(Screen::width() * rect.width)));
}

int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(Screen::height() * rect.height)));
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) * rect.width /
         (static_cast<float>(Screen::height()) * rect.height);
}

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace engine
