// The device's haptics. Desktops and tests have no vibration motor, so a vibration is
// written to the log instead.
#pragma once

namespace engine {

class Handheld {
 public:
  static void Vibrate();
};

}  // namespace engine
