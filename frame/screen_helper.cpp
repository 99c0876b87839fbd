/*
 * Sorts the device screen into shape and size classes by fixed thresholds, measured afresh at each
 * call with nothing cached.
 */
#include "frame/screen_helper.h"

#include "engine/core/stage.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

float ScreenHelper::Aspect() {
  if (engine::Stage::CurrentOrNull()) {
    if (const engine::Camera* camera = engine::Camera::main()) return camera->aspect();
  }
  // The casts keep the fraction: 1024 by 768 gives 1.33, not 1.
  return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

ScreenHelper::AspectRatio ScreenHelper::GetAspectRatio() {
  return Aspect() < 1.5f ? _4_over_3 : _16_over_9;
}

bool ScreenHelper::Is_19_over_9() {
  return Aspect() >= 2.0f;
}

ScreenHelper::ScreenResolution ScreenHelper::GetScreenResolution() {
  return engine::Screen::width() < 1400 ? Xga : Retina;
}
