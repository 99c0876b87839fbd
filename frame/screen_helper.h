// Classifies the device screen: the aspect-ratio class of the main camera and the
// resolution class that picks the low- or high-definition variant of content.
#pragma once

class ScreenHelper {
 public:
  enum AspectRatio { _4_over_3 = 0, _16_over_9 = 1 };
  enum ScreenResolution { Retina = 0, Xga = 1 };

  // _4_over_3 below an aspect (width over height) of 1.5, else _16_over_9.
  static AspectRatio GetAspectRatio();
  // True from an aspect of 2.0 up: 19:9 and every wider screen.
  static bool Is_19_over_9();
  // Xga below a screen width of 1400 pixels, else Retina.
  static ScreenResolution GetScreenResolution();

 private:
  // The main camera's aspect; the screen's when there is no main camera.
  static float Aspect();
};
