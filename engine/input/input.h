// Input: this frame's touches (the mouse acts as touch 0), mouse buttons, keys and the
// motion sensors, built once per frame in the platform-events step. Main thread only;
// each new Engine starts with no input left from the one before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame; zero when the touch began
  float deltaTime = 0;    // seconds since this touch last changed; zero when it began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class KeyCode {
  None,
  Escape,  // also the back key
  Space,
  Return,
  Backspace,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  // clang-format on
  Delete,
  Home,
  End,
  Control,  // either control key
  Count  // not a key
};

// The gyroscope. Without a device gyroscope `supported` is false and `attitude` stays the
// identity; a script that declares one (see Input::DeclareSensors) acts as one. `enabled`
// is the app's switch.
struct Gyroscope {
  bool supported = false;
  bool enabled = false;
  Quaternion attitude = Quaternion::identity();
  Vector3 gravity = Vector3(0, 0, -1);  // in device space, unit length
};

// One raw event from the window or a script. Queued events take effect together at the
// next frame's platform-events step, in the order they were queued.
struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,  // `id` is the button: 0 left, 1 right, 2 middle
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    Acceleration,  // `vector`, in g, device space
    GyroAttitude,  // `rotation`
    TextInput,     // `text`: UTF-8 typed by the user (a key press, an IME commit)
  };
  // Who owns a touch: scripted fingers keep the id they were given; screen touches get
  // the lowest free finger id.
  enum class Source { Script, Screen };

  Kind kind = Kind::TouchDown;
  Source source = Source::Script;
  std::int64_t id = 0;  // finger (script), platform finger (screen), or mouse button
  Vector2 position;     // screen pixels, origin bottom-left
  KeyCode key = KeyCode::None;
  Vector3 vector;
  Quaternion rotation = Quaternion::identity();
  std::string text;
};

class Input {
 public:
  static int touchCount();
  // The touch at `index` of this frame's list; a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();  // this frame's touches, in finger order

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // z is 0

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // pressed this frame
  static bool GetKeyUp(KeyCode key);    // released this frame
  // The text typed this frame (UTF-8, in typing order); empty when none.
  static const std::string& inputString();

  // In g, device space; (0, 0, -1) lying flat with nothing measured. On a desktop the held
  // arrow keys tilt it (which does not make the accelerometer supported).
  static Vector3 acceleration();
  static Gyroscope& gyro();
  // Whether readings come from an accelerometer: a device sensor or a script that
  // declared one. Like `gyro().supported`, fixed for the run once the first frame began,
  // so a scene chooses its input mode from the run, not from when a reading arrives.
  static bool accelerometerSupported();
  // A sensor source (the device, a script) says which sensors it feeds. Only before the
  // first frame: later it logs an error and changes nothing (returns false). Sensors
  // already declared stay.
  static bool DeclareSensors(bool accelerometer, bool gyroscope);

  static void QueueEvent(const InputEvent& event);
  // Builds this frame's state from the queued events. The engine calls it first thing in
  // each frame; calling it elsewhere makes a frame's events vanish.
  static void BeginFrame();
  // Forgets every touch, key, button, sensor value and queued event.
  static void Reset();
};

}  // namespace engine
