/*
 * Reads the screen's aspect class at start and applies a position offset or a camera size from it.
 */
#include "toolkit/widgets/aspect_ratio_adjusters.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

void AspectRatioButtonAdjust::Start() {
  if (ScreenHelper::GetAspectRatio() == ratioToApply)
    transform().SetPosition(transform().position() + offset);
}

void AspectRatioCameraAdjustment::Start() {
  thisCamera = GetComponent<engine::Camera>();
  if (!thisCamera) thisCamera = engine::Camera::main();
  adjust = false;
  ApplySize();
}

void AspectRatioCameraAdjustment::ApplySize() {
  engine::Camera* camera = thisCamera.get();
  if (!camera) return;
  // Overrides count only above zero: on 16:9, 0 gives 405.9959 and 300 gives 300. Classes other
  // than 16:9 share the 4:3 size.
  if (ScreenHelper::GetAspectRatio() == ScreenHelper::_16_over_9)
    camera->orthographicSize = _16_over_9_override > 0 ? _16_over_9_override : k16Over9Size;
  else
    camera->orthographicSize = _4_over_3_override > 0 ? _4_over_3_override : k4Over3Size;
}
