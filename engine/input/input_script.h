// InputScript: drives touches, keys and sensors from a test or a replay file, frame by
// frame, through the same event queue the window feeds. Main thread only; a new Engine
// starts with nothing scheduled, so load a script after making the engine.
//
// Calls made between frames take effect at the next frame's platform-events step. Helpers
// that span frames (Tap, Drag, KeyPress) start in that frame and go on in the following
// ones: a tap is down in one frame and lifted in the next.
//
// Replay files are JSON lines, one object per line; blank lines and lines starting with
// '#' are skipped. Frames are counted from 0, the first frame after LoadFile. A line runs
// once the line before it has finished (a tap, drag or key press finishes in the frame
// after its last event; a wait once its time has passed) and, when it names a "frame",
// no earlier than that frame:
//   {"frame": 10}                                          wait for frame 10
//   {"wait": 0.5}                                          wait 0.5 s of unscaled time
//   {"touch": "down", "finger": 0, "at": [640, 400]}       also "move", "up", "cancel";
//                                                          "at" is optional for up and cancel
//   {"tap": "ObjectName"}  {"tap": [640, 400]}             optional "finger"
//   {"drag": "ObjectName", "by": [200, 0], "frames": 10}   or "drag": [x, y] with "to" or "by";
//                                                          "to" may name an object; "hold": N
//                                                          keeps the finger still N frames first
//   {"say": "word"}                                        a spoken word, to the speech handler;
//                                                          "frames" 1 to 3600
//   {"key": "Escape"}                                      a press; "action": "down" or "up" holds
//   {"type": "Mia"}                                        text typed, as the keyboard's text input
//   {"acceleration": [0, 0, -1]}
//   {"attitude": [x, y, z, w]}                             gyroscope attitude (quaternion)
// A file with "acceleration" or "attitude" lines declares that sensor (see
// Input::DeclareSensors), so load it before the first frame for the sensor to count as
// supported. "until": "ObjectName" may be added to any line: it runs no earlier than the
// first frame in which an active object of that name exists (a scene that loads in the
// background); {"until": "ObjectName"} alone just waits for it. "frame" may be added to any
// action line; "camera": "ObjectName" places the named objects of a tap or drag through that
// object's camera instead of the main one. Screen points
// are pixels, origin bottom-left. Named objects are found when their line runs
// (SceneObject::Find) and placed on screen through the main camera, or by the resolver of
// screen-space controls.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/input/input.h"

namespace engine {

class Camera;
class SceneObject;

class InputScript {
 public:
  static void TouchDown(int finger, Vector2 screenPoint);
  static void TouchMove(int finger, Vector2 screenPoint);
  // Lifts the finger at the point, or where it last was.
  static void TouchUp(int finger, std::optional<Vector2> screenPoint = std::nullopt);
  static void TouchCancel(int finger, std::optional<Vector2> screenPoint = std::nullopt);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void KeyPress(KeyCode key);  // down in the next frame, up in the one after
  // Types UTF-8 text in the next frame, as the keyboard's text input would (a focused
  // input field takes it).
  static void TypeText(const std::string& text);
  // Readings only: declare the sensor with Input::DeclareSensors before the first frame
  // for it to count as supported.
  static void SetAcceleration(Vector3 acceleration);
  static void SetGyroAttitude(Quaternion attitude);

  static void Tap(Vector2 screenPoint, int finger = 0);
  // Down at `from`, then `frames` frames moving evenly to `to`, lifted in the frame after.
  static void Drag(Vector2 from, Vector2 to, int frames = 10, int finger = 0);
  // At a named active object's screen point; false, with an error log, when there is no
  // such object or no main camera.
  static bool TapAt(const std::string& objectName, int finger = 0);
  static bool DragAt(const std::string& objectName, Vector2 by, int frames = 10, int finger = 0);
  static std::optional<Vector2> ScreenPointOf(const std::string& objectName);
  // The same through the camera on another object (an inset view), without the resolver.
  static std::optional<Vector2> ScreenPointThrough(const std::string& cameraObject,
                                                   const std::string& objectName);
  // Receives the words of "say" lines; the app points it at its speech recognition.
  using SpeechHandlerFn = std::function<void(const std::string& word)>;
  static void SetSpeechHandler(SpeechHandlerFn handler);
  // Screen-space objects (canvas controls) are placed by a resolver their library sets:
  // it returns the object's screen point, or none for objects it does not place, which
  // then go through the main camera.
  using ScreenPointResolver = std::function<std::optional<Vector2>(const SceneObject&)>;
  static void SetScreenPointResolver(ScreenPointResolver resolver);
  // Where a world point appears on screen through an orthographic camera that looks down
  // -z unrotated, as every 2D scene's camera does. Rotation and perspective are ignored.
  static Vector2 WorldToScreenPoint(const Camera& camera, const Vector3& world);

  // Parses the whole file first: a file with any bad line logs each error with its line
  // number, plays nothing and returns false. A loaded file replaces one still playing.
  static bool LoadFile(const std::string& path);
  static bool LoadText(const std::string& text, const std::string& sourceName = "script");
  // Declares the sensors a file feeds without loading it, for a runner that must step a
  // frame (its first scene's load) before the script starts.
  static void DeclareSensorsOfFile(const std::string& path);
  // True while a replay file has lines left or scheduled events have not been applied.
  static bool isPlaying();
  // Lines of the loaded file that could not run (a tap or drag at an object that is not
  // there, logged as they ran); a replay with any has not done what it says.
  static int failedLines();
  // Drops the replay file and every scheduled event not yet applied; fingers the script
  // holds down are cancelled and its keys released at the next frame.
  static void Stop();

  // Hands this frame's scheduled events to Input. The engine calls it in the platform-
  // events step just before Input::BeginFrame.
  static void ApplyFrame();
  static void Reset();
};

}  // namespace engine
