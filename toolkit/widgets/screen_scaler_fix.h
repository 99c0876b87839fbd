// ScreenScalerFix: on screens of 19:9 and wider, makes every screen-space canvas scaler
// match the height, at its start and after each scene load. Inactive and persistent canvases
// count too, so a popup built earlier and kept hidden fits as well.
#pragma once

#include "frame/singleton.h"

class ScreenScalerFix : public Singleton<ScreenScalerFix> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override { Apply(); }

  static void Apply();

 private:
  int sceneLoadedListener_ = 0;
};
