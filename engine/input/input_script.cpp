/*
 * Plays scripted input, from direct calls or from a text of one JSON object per line, by turning
 * it into timed events for Input. LoadText parses lines into Steps; on each ApplyFrame, RunPlayer
 * executes the lines whose conditions hold, and Execute places their events in a list sorted by
 * frame. ApplyFrame then queues the events that are due and advances the frame counter. Direct
 * calls such as Tap write to the same list, starting at the frame the next ApplyFrame serves.
 * Player, list and last finger positions share one static State, while the speech handler and the
 * screen point resolver are kept outside it.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/tree_text.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using nlohmann::json;

// A drag of a minute at 60 frames a second: each frame of a drag is an event kept in memory.
constexpr int64_t kMaxDragFrames = 3600;

// An event waiting for its frame, counted by ApplyFrame calls since the last Reset.
struct Scheduled {
  long frame;
  InputEvent event;
};

// One parsed line. ParseStep checks and fills it once; Execute reads it later, so object names are
// looked up when the line runs and not when it is loaded.
struct Step {
  enum class Kind { Frame, Wait, Touch, Tap, Drag, Key, Acceleration, Attitude, Say, Type };
  Kind kind = Kind::Frame;
  int line = 0;
  // The earliest frame for this line, counted from the load; -1 sets no such condition.
  long frame = -1;
  double seconds = 0;
  std::string action;  // touch: down, move, up, cancel; key: press, down, up
  int finger = 0;
  std::string object;  // tap or drag at a named object, else `at`
  std::optional<Vector2> at;
  std::optional<Vector2> to, by;
  std::string toObject;  // drag to a named object, else `to` or `by`
  std::string camera;    // places named objects through this camera, else the main one
  std::string until;     // runs no earlier than the first frame with an active object so named
  int frames = 10;
  int hold = 0;      // frames the finger stays down before a drag moves
  std::string word;  // say; type: the text typed
  KeyCode key = KeyCode::None;
  Vector3 vector;
  Quaternion rotation;
};

// Lines before `next` have run. `scheduled` is kept sorted by frame, which ApplyFrame relies on to
// cut off the due part from the front.
struct State {
  long frame = 0;  // the frame the next ApplyFrame serves
  std::vector<Scheduled> scheduled;
  std::map<int, Vector2> fingerAt;  // last scripted position of each finger
  std::vector<KeyCode> keysDown;    // every key the script has pressed, for Stop
  std::string source;
  std::vector<Step> steps;
  size_t next = 0;
  long startFrame = 0;
  // The first frame at which the next line may run, one past the last event of the line before it.
  long busyUntil = 0;
  // The unscaled time at which a wait ends; negative means no wait is pending.
  double waitUntil = -1;
  int failedLines = 0;  // lines of the loaded file that could not run
};

State& S() {
  static State s;
  return s;
}

// Inserts behind events of the same frame, so they reach Input in the order of the calls. With
// frames 3, 5, 5, 8 in the list, another 5 goes just before the 8.
void Schedule(long frame, InputEvent e) {
  auto& list = S().scheduled;
  auto at = std::upper_bound(list.begin(), list.end(), frame,
                             [](long f, const Scheduled& s) { return f < s.frame; });
  list.insert(at, Scheduled{frame, std::move(e)});
}

InputEvent TouchEvent(InputEvent::Kind kind, int finger, Vector2 at) {
  InputEvent e;
  e.kind = kind;
  e.source = InputEvent::Source::Script;
  e.id = finger;
  e.position = at;
  return e;
}

// Notes each pressed key once. A release does not remove it, so Stop may send a key up for a key
// that is already up.
InputEvent KeyEvent(InputEvent::Kind kind, KeyCode key) {
  auto& keys = S().keysDown;
  if (kind == InputEvent::Kind::KeyDown && std::find(keys.begin(), keys.end(), key) == keys.end())
    keys.push_back(key);
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

// Each returns the last frame it schedules an event for.
long ScheduleTap(long frame, Vector2 at, int finger) {
  // Down and up go to neighbouring frames: a tap at frame 10 lands at 10, lifts at 11 and returns
  // 11.
  Schedule(frame, TouchEvent(InputEvent::Kind::TouchDown, finger, at));
  Schedule(frame + 1, TouchEvent(InputEvent::Kind::TouchUp, finger, at));
  S().fingerAt[finger] = at;
  return frame + 1;
}

InputScript::SpeechHandlerFn& SpeechHandler() {
  static InputScript::SpeechHandlerFn handler;
  return handler;
}

// The finger lands, rests for `hold` frames, moves in equal parts and lifts one frame after the
// last move. From frame 10 with hold 2 and 4 frames, down is at 10, the moves are at 13 to 16 and
// up is at 17. A drag from x 0 to x 100 passes 25, 50, 75 and 100.
long ScheduleDrag(long frame, Vector2 from, Vector2 to, int frames, int finger, int hold = 0) {
  // At least one move keeps the division below defined and brings the finger to the target before
  // it lifts.
  frames = std::max(1, frames);
  hold = std::max(0, hold);
  Schedule(frame, TouchEvent(InputEvent::Kind::TouchDown, finger, from));
  for (int i = 1; i <= frames; ++i)
    Schedule(frame + hold + i,
             TouchEvent(InputEvent::Kind::TouchMove, finger,
                        Vector2::LerpUnclamped(from, to, float(i) / float(frames))));
  Schedule(frame + hold + frames + 1, TouchEvent(InputEvent::Kind::TouchUp, finger, to));
  S().fingerAt[finger] = to;
  return frame + hold + frames + 1;
}

long ScheduleKeyPress(long frame, KeyCode key) {
  Schedule(frame, KeyEvent(InputEvent::Kind::KeyDown, key));
  Schedule(frame + 1, KeyEvent(InputEvent::Kind::KeyUp, key));
  return frame + 1;
}

// Built once on first use. Several names may lead to one key. The loops count up from A and
// Alpha0, so the letters and the digits must each stay consecutive in KeyCode.
const std::map<std::string, KeyCode>& KeyNames() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m = {
        {"Escape", KeyCode::Escape},         {"Back", KeyCode::Escape},
        {"Space", KeyCode::Space},           {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},          {"Backspace", KeyCode::Backspace},
        {"LeftArrow", KeyCode::LeftArrow},   {"Left", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow}, {"Right", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},       {"Up", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},   {"Down", KeyCode::DownArrow},
        {"Delete", KeyCode::Delete},         {"Home", KeyCode::Home},
        {"End", KeyCode::End},               {"Control", KeyCode::Control},
    };
    for (int i = 0; i < 26; ++i)
      m[std::string(1, char('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i) {
      auto code = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
      m[std::string(1, char('0' + i))] = code;
      m["Alpha" + std::to_string(i)] = code;
    }
    return m;
  }();
  return names;
}

// A whole number in min..max, read without wrapping: JSON integers may be any size.
std::optional<int64_t> ReadWhole(const json& j, int64_t min, int64_t max) {
  // Unsigned values are tested first and compared with `max` before the cast, because a value
  // above INT64_MAX would turn negative in it and could pass the check against `min`.
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(max) || static_cast<int64_t>(v) < min) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  // A number written with a fraction, such as 3.0, is stored as floating point and is refused
  // here.
  if (!j.is_number_integer()) return std::nullopt;
  const int64_t v = j.get<int64_t>();
  if (v < min || v > max) return std::nullopt;
  return v;
}

// Needs an array of exactly `count` numbers. On failure `out` may be partly written, so callers
// use it only after true.
bool ReadNumbers(const json& j, size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    if (v < -FLT_MAX || v > FLT_MAX) return false;  // no float holds it
    out[i] = static_cast<float>(v);
  }
  return true;
}

std::optional<Vector2> ReadPoint(const json& j) {
  float v[2];
  if (!ReadNumbers(j, 2, v)) return std::nullopt;
  return Vector2(v[0], v[1]);
}

// Fills `step` from one line's object; returns an error text, empty when the line is good.
std::string ParseStep(const json& j, Step& step) {
  if (!j.is_object()) return "a line must be a JSON object";
  static const char* kActions[] = {"wait", "touch",        "tap",      "drag",
                                   "key",  "acceleration", "attitude", "say", "type"};
  static const char* kKnown[] = {"frame",  "wait",         "touch",    "tap",    "drag", "key",
                                 "action", "finger",       "at",       "to",     "by",   "frames",
                                 "hold",   "acceleration", "attitude", "camera", "say",  "type",
                                 "until"};
  // Refusing unknown keys makes a misspelt option an error instead of a line that silently runs
  // without it.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(std::begin(kKnown), std::end(kKnown),
                     [&](const char* k) { return it.key() == k; }))
      return "unknown key \"" + it.key() + "\"";
  // Counts the keys that do something. Conditions and options such as "frame", "until" or "finger"
  // are not among them and may accompany an action.
  int actions = 0;
  for (const char* a : kActions) actions += j.contains(a) ? 1 : 0;
  if (actions > 1) return "a line holds one action";
  if (j.contains("frame")) {
    std::optional<int64_t> frame = ReadWhole(j["frame"], 0, INT64_MAX);
    if (!frame) return "\"frame\" must be a whole number from 0";
    step.frame = *frame;
  }
  if (j.contains("finger")) {
    std::optional<int64_t> finger = ReadWhole(j["finger"], 0, INT_MAX);
    if (!finger) return "\"finger\" must be a whole number from 0 to " + std::to_string(INT_MAX);
    step.finger = static_cast<int>(*finger);
  }
  // The assignment inside the condition stores the point and tests it in one go; a bad point
  // leaves the optional empty.
  if (j.contains("at") && !(step.at = ReadPoint(j["at"]))) return "\"at\" must be [x, y]";
  if (j.contains("to")) {
    // An empty string is not taken as a name; it falls through to ReadPoint, which refuses it
    // because it is no array.
    if (j["to"].is_string() && !j["to"].get<std::string>().empty())
      step.toObject = j["to"].get<std::string>();
    else if (!(step.to = ReadPoint(j["to"])))
      return "\"to\" must be [x, y] or an object name";
  }
  if (j.contains("hold")) {
    std::optional<int64_t> hold = ReadWhole(j["hold"], 0, kMaxDragFrames);
    if (!hold)
      return "\"hold\" must be a whole number of frames from 0 to " +
             std::to_string(kMaxDragFrames);
    step.hold = static_cast<int>(*hold);
  }
  if (j.contains("until")) {
    if (!j["until"].is_string() || j["until"].get<std::string>().empty())
      return "\"until\" must name an object";
    step.until = j["until"].get<std::string>();
  }
  if (j.contains("camera")) {
    if (!j["camera"].is_string() || j["camera"].get<std::string>().empty())
      return "\"camera\" must name a camera's object";
    step.camera = j["camera"].get<std::string>();
  }
  if (j.contains("by") && !(step.by = ReadPoint(j["by"]))) return "\"by\" must be [x, y]";
  if (j.contains("frames")) {
    std::optional<int64_t> frames = ReadWhole(j["frames"], 1, kMaxDragFrames);
    if (!frames)
      return "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxDragFrames);
    step.frames = static_cast<int>(*frames);
  }
  // Names an object or gives a screen point.
  auto target = [&](const json& v) -> std::string {
    // Sets either `object` or `at`, never both, and where() in Execute chooses by whether `object`
    // is empty. A point given here replaces one read from "at".
    if (v.is_string() && !v.get<std::string>().empty()) {
      step.object = v.get<std::string>();
      return "";
    }
    if (!(step.at = ReadPoint(v))) return "expected an object name or [x, y]";
    return "";
  };

  if (j.contains("wait")) {
    step.kind = Step::Kind::Wait;
    if (!j["wait"].is_number() || j["wait"].get<double>() < 0)
      return "\"wait\" must be seconds from 0";
    step.seconds = j["wait"].get<double>();
  } else if (j.contains("touch")) {
    step.kind = Step::Kind::Touch;
    step.action = j["touch"].is_string() ? j["touch"].get<std::string>() : "";
    if (step.action != "down" && step.action != "move" && step.action != "up" &&
        step.action != "cancel")
      return "\"touch\" must be down, move, up or cancel";
    // Up and cancel may leave the point out, since Execute falls back to the finger's last
    // scripted position.
    if ((step.action == "down" || step.action == "move") && !step.at)
      return "a touch " + step.action + " needs \"at\"";
  } else if (j.contains("tap")) {
    step.kind = Step::Kind::Tap;
    if (auto error = target(j["tap"]); !error.empty()) return "\"tap\": " + error;
  } else if (j.contains("drag")) {
    step.kind = Step::Kind::Drag;
    if (auto error = target(j["drag"]); !error.empty()) return "\"drag\": " + error;
    // Counts the three ways to give the end point. None leaves the drag without a target and two
    // would contradict each other, so exactly one must be present.
    int ends = (step.to ? 1 : 0) + (step.by ? 1 : 0) + (step.toObject.empty() ? 0 : 1);
    if (ends != 1) return "a drag needs one of \"to\" or \"by\"";
    if (!step.object.empty() && step.to)
      return "a drag at an object takes \"by\" or \"to\" an object";
  } else if (j.contains("say")) {
    step.kind = Step::Kind::Say;
    if (!j["say"].is_string() || j["say"].get<std::string>().empty())
      return "\"say\" must be a word";
    step.word = j["say"].get<std::string>();
  } else if (j.contains("type")) {
    step.kind = Step::Kind::Type;
    if (!j["type"].is_string()) return "\"type\" must be a text";
    step.word = j["type"].get<std::string>();
  } else if (j.contains("key")) {
    step.kind = Step::Kind::Key;
    auto name = j["key"].is_string() ? j["key"].get<std::string>() : "";
    auto found = KeyNames().find(name);
    if (found == KeyNames().end()) return "unknown key name \"" + name + "\"";
    step.key = found->second;
    // A missing action means press. One that is not a string becomes "?", which the check below
    // then refuses.
    step.action = j.contains("action") && j["action"].is_string()
                      ? j["action"].get<std::string>()
                      : (j.contains("action") ? "?" : "press");
    if (step.action != "press" && step.action != "down" && step.action != "up")
      return "\"action\" must be press, down or up";
  } else if (j.contains("acceleration")) {
    step.kind = Step::Kind::Acceleration;
    float v[3];
    if (!ReadNumbers(j["acceleration"], 3, v)) return "\"acceleration\" must be [x, y, z]";
    step.vector = Vector3(v[0], v[1], v[2]);
  } else if (j.contains("attitude")) {
    step.kind = Step::Kind::Attitude;
    float v[4];
    if (!ReadNumbers(j["attitude"], 4, v)) return "\"attitude\" must be [x, y, z, w]";
    step.rotation = Quaternion(v[0], v[1], v[2], v[3]);
  } else if (!j.contains("frame") && !j.contains("until")) {
    // A line with only "frame" or "until" is valid: it keeps the kind Frame and serves as a pause
    // for the lines after it.
    return "a line needs an action or a \"frame\" or \"until\"";
  }
  // Checked last, because the kind is known only once the action has been parsed.
  if (j.contains("action") && step.kind != Step::Kind::Key) return "\"action\" belongs to keys";
  if (j.contains("hold") && step.kind != Step::Kind::Drag) return "\"hold\" belongs to drags";
  return "";
}

// Runs one line at `frame`; returns the last frame its events occupy.
long Execute(const Step& step, long frame) {
  // A line without events returns `frame - 1`. RunPlayer adds 1, so the next line may still run in
  // this frame; after a tap at frame 10, which returns 11, the next line can run at 12.
  State& s = S();
  auto place = [&](const std::string& name) -> std::optional<Vector2> {
    // With a camera given, the point comes from that camera alone and the resolver is not asked.
    if (step.camera.empty()) return InputScript::ScreenPointOf(name);
    return InputScript::ScreenPointThrough(step.camera, name);
  };
  auto where = [&]() -> std::optional<Vector2> {
    if (step.object.empty()) return step.at;
    return place(step.object);
  };
  switch (step.kind) {
    case Step::Kind::Frame:
      return frame - 1;
    case Step::Kind::Wait:
      // Unscaled time keeps the wait independent of the game's time scale. Only the deadline is
      // set here; RunPlayer holds back the lines that follow.
      s.waitUntil = Time::unscaledTimeAsDouble() + step.seconds;
      return frame - 1;
    case Step::Kind::Touch: {
      Vector2 at = step.at ? *step.at : s.fingerAt[step.finger];
      InputEvent::Kind kind = step.action == "down"   ? InputEvent::Kind::TouchDown
                              : step.action == "move" ? InputEvent::Kind::TouchMove
                              : step.action == "up"   ? InputEvent::Kind::TouchUp
                                                      : InputEvent::Kind::TouchCancel;
      Schedule(frame, TouchEvent(kind, step.finger, at));
      // Remembered for a later up or cancel without a point, and for the cancels that Stop sends.
      s.fingerAt[step.finger] = at;
      return frame;
    }
    case Step::Kind::Tap: {
      auto at = where();
      // A target that cannot be placed counts as a failed line and takes no frame; the script goes
      // on with the next line.
      if (!at) {
        ++s.failedLines;
        return frame - 1;
      }
      return ScheduleTap(frame, *at, step.finger);
    }
    case Step::Kind::Drag: {
      auto from = where();
      if (!from) {
        ++s.failedLines;
        return frame - 1;
      }
      // "by" is measured from the start point: from (100, 50) by (0, -30) ends at (100, 20). A
      // named target is placed now, so the drag does not follow it if it moves later.
      std::optional<Vector2> to = step.to   ? step.to
                                  : step.by ? std::optional<Vector2>(*from + *step.by)
                                            : place(step.toObject);
      if (!to) {
        ++s.failedLines;
        return frame - 1;
      }
      return ScheduleDrag(frame, *from, *to, step.frames, step.finger, step.hold);
    }
    case Step::Kind::Say: {
      // Said when the line runs, between frames, as a speech plug-in would report it.
      if (SpeechHandler()) {
        SpeechHandler()(step.word);
      } else {
        // A word without a handler is logged and counted, but does not stop the script.
        Log::Error("Scripted input: nothing listens to spoken words.");
        ++s.failedLines;
      }
      return frame - 1;
    }
    case Step::Kind::Type: {
      InputEvent e;
      e.kind = InputEvent::Kind::TextInput;
      e.text = step.word;
      Schedule(frame, e);
      return frame;
    }
    case Step::Kind::Key:
      if (step.action == "press") return ScheduleKeyPress(frame, step.key);
      // Down and up are separate lines here, so a key can stay held while other lines run.
      Schedule(frame,
               KeyEvent(step.action == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                        step.key));
      return frame;
    case Step::Kind::Acceleration: {
      InputEvent e;
      e.kind = InputEvent::Kind::Acceleration;
      e.vector = step.vector;
      Schedule(frame, e);
      return frame;
    }
    case Step::Kind::Attitude: {
      InputEvent e;
      e.kind = InputEvent::Kind::GyroAttitude;
      e.rotation = step.rotation;
      Schedule(frame, e);
      return frame;
    }
  }
  return frame - 1;
}

// Runs as many lines as this frame allows and stops at the first one that must wait, so lines
// never overtake each other. A line must pass the busy frames of the line before it, a pending
// wait, its own "frame" and its "until", in that order.
void RunPlayer() {
  State& s = S();
  while (s.next < s.steps.size()) {
    if (s.frame < s.busyUntil) return;
    if (s.waitUntil >= 0) {
      // A small slack: frame deltas are floats and would otherwise add a frame now and then.
      if (Time::unscaledTimeAsDouble() + 1e-6 < s.waitUntil) return;
      s.waitUntil = -1;
    }
    const Step& step = s.steps[s.next];
    // A lower bound, not an exact time: if earlier lines took longer, the line runs as soon as its
    // turn comes.
    if (step.frame >= 0 && s.frame - s.startFrame < step.frame) return;
    // Looked up again on every call until the object exists; there is no time limit here.
    if (!step.until.empty() && !SceneObject::Find(step.until)) return;
    // Moves on before the line runs, so a line that fails is not tried again.
    ++s.next;
    s.busyUntil = Execute(step, s.frame) + 1;
  }
  // Ends a wait that was the last line. The loop no longer runs then, and isPlaying would stay
  // true without this.
  if (s.waitUntil >= 0 && Time::unscaledTimeAsDouble() + 1e-6 >= s.waitUntil) s.waitUntil = -1;
}

}  // namespace

// Takes effect with the next ApplyFrame, behind events already scheduled for that frame. The
// finger stays down until a TouchUp or TouchCancel follows.
void InputScript::TouchDown(int finger, Vector2 screenPoint) {
  Schedule(S().frame, TouchEvent(InputEvent::Kind::TouchDown, finger, screenPoint));
  S().fingerAt[finger] = screenPoint;
}

void InputScript::TouchMove(int finger, Vector2 screenPoint) {
  Schedule(S().frame, TouchEvent(InputEvent::Kind::TouchMove, finger, screenPoint));
  S().fingerAt[finger] = screenPoint;
}

void InputScript::TouchUp(int finger, std::optional<Vector2> screenPoint) {
  // Without a point the finger lifts where the script last put it.
  Vector2 at = screenPoint ? *screenPoint : S().fingerAt[finger];
  Schedule(S().frame, TouchEvent(InputEvent::Kind::TouchUp, finger, at));
  S().fingerAt[finger] = at;
}

void InputScript::TouchCancel(int finger, std::optional<Vector2> screenPoint) {
  Vector2 at = screenPoint ? *screenPoint : S().fingerAt[finger];
  Schedule(S().frame, TouchEvent(InputEvent::Kind::TouchCancel, finger, at));
  S().fingerAt[finger] = at;
}

void InputScript::KeyDown(KeyCode key) {
  Schedule(S().frame, KeyEvent(InputEvent::Kind::KeyDown, key));
}

void InputScript::KeyUp(KeyCode key) {
  Schedule(S().frame, KeyEvent(InputEvent::Kind::KeyUp, key));
}

// The release belongs to the following frame, so the key is up only after two ApplyFrame calls.
void InputScript::KeyPress(KeyCode key) {
  ScheduleKeyPress(S().frame, key);
}

void InputScript::TypeText(const std::string& text) {
  InputEvent e;
  e.kind = InputEvent::Kind::TextInput;
  e.text = text;
  Schedule(S().frame, e);
}

// Sends a reading but declares no sensor: Input uses the value, while accelerometerSupported stays
// as it was. Only loaded scripts declare sensors here.
void InputScript::SetAcceleration(Vector3 acceleration) {
  InputEvent e;
  e.kind = InputEvent::Kind::Acceleration;
  e.vector = acceleration;
  Schedule(S().frame, e);
}

void InputScript::SetGyroAttitude(Quaternion attitude) {
  InputEvent e;
  e.kind = InputEvent::Kind::GyroAttitude;
  e.rotation = attitude;
  Schedule(S().frame, e);
}

void InputScript::Tap(Vector2 screenPoint, int finger) {
  ScheduleTap(S().frame, screenPoint, finger);
}

void InputScript::Drag(Vector2 from, Vector2 to, int frames, int finger) {
  ScheduleDrag(S().frame, from, to, frames, finger);
}

// The object is placed at the time of this call, not when the finger lands. If it has no screen
// point, nothing is scheduled and the answer is false.
bool InputScript::TapAt(const std::string& objectName, int finger) {
  auto at = ScreenPointOf(objectName);
  if (at) Tap(*at, finger);
  return at.has_value();
}

// `by` is in screen pixels and is added to the object's point at the time of the call.
bool InputScript::DragAt(const std::string& objectName, Vector2 by, int frames, int finger) {
  auto at = ScreenPointOf(objectName);
  if (at) Drag(*at, *at + by, frames, finger);
  return at.has_value();
}

namespace {
InputScript::ScreenPointResolver& Resolver() {
  static InputScript::ScreenPointResolver resolver;
  return resolver;
}
}  // namespace

void InputScript::SetScreenPointResolver(ScreenPointResolver resolver) {
  Resolver() = std::move(resolver);
}

void InputScript::SetSpeechHandler(SpeechHandlerFn handler) {
  SpeechHandler() = std::move(handler);
}

// Both objects must be found and the first must hold a Camera. If both are missing, the log names
// only the camera.
std::optional<Vector2> InputScript::ScreenPointThrough(const std::string& cameraObject,
                                                       const std::string& objectName) {
  SceneObject* cameraHolder = SceneObject::Find(cameraObject);
  Camera* camera = cameraHolder ? cameraHolder->GetComponent<Camera>() : nullptr;
  SceneObject* object = SceneObject::Find(objectName);
  if (!camera || !object) {
    Log::Error("Scripted input: no active " +
               std::string(!camera ? "camera on '" + cameraObject : "object named '" + objectName) +
               "'.");
    return std::nullopt;
  }
  return WorldToScreenPoint(*camera, object->transform().position());
}

// Asks the resolver first, as it can place objects that a world position would not describe. When
// none is set or it gives no point, the object's world position is projected through the main
// camera.
std::optional<Vector2> InputScript::ScreenPointOf(const std::string& objectName) {
  SceneObject* object = SceneObject::Find(objectName);
  if (!object) {
    Log::Error("Scripted input: no active object named '" + objectName + "'.");
    return std::nullopt;
  }
  if (ScreenPointResolver& resolver = Resolver()) {
    if (std::optional<Vector2> placed = resolver(*object)) return placed;
  }
  Camera* camera = Camera::main();
  if (!camera) {
    Log::Error("Scripted input: no main camera to place '" + objectName + "' on screen.");
    return std::nullopt;
  }
  return WorldToScreenPoint(*camera, object->transform().position());
}

// An orthographic projection from the x and y offsets along the world axes; depth plays no part.
// With orthographicSize 5 and aspect 2 the half width is 10, so an object 5 units to the right
// gets vx 0.75. In a view 800 pixels wide that starts at the left edge, this is pixel 600.
Vector2 InputScript::WorldToScreenPoint(const Camera& camera, const Vector3& world) {
  Vector3 local = world - camera.transform().position();
  float halfHeight = camera.orthographicSize;
  float halfWidth = halfHeight * camera.aspect();
  // A view without width or height puts the point at its centre instead of dividing by zero.
  float vx = halfWidth != 0 ? local.x / halfWidth * 0.5f + 0.5f : 0.5f;
  float vy = halfHeight != 0 ? local.y / halfHeight * 0.5f + 0.5f : 0.5f;
  return Vector2(camera.rect.x * Screen::width() + vx * camera.pixelWidth(),
                 camera.rect.y * Screen::height() + vy * camera.pixelHeight());
}

namespace {

// A script that feeds a sensor is that sensor for the run.
void DeclareSensorsOf(const std::vector<Step>& steps) {
  bool accelerometer = false, gyroscope = false;
  for (const Step& step : steps) {
    accelerometer = accelerometer || step.kind == Step::Kind::Acceleration;
    gyroscope = gyroscope || step.kind == Step::Kind::Attitude;
  }
  // The result is not used: a late declaration is logged by Input, and the script loads all the
  // same.
  Input::DeclareSensors(accelerometer, gyroscope);
}

}  // namespace

// Reads the file only for its sensors and loads no script, so it can run before the first frame
// even when the script itself is loaded later. A file that does not open yields no steps and
// declares nothing.
void InputScript::DeclareSensorsOfFile(const std::string& path) {
  std::ifstream in(path);
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions switched off, a line that is no JSON, such as a blank or a comment, comes
    // back as discarded and is skipped below.
    json j = json::parse(line, nullptr, false);
    Step step;
    // Bad lines are reported when the file is loaded.
    if (!j.is_discarded() && ParseStep(j, step).empty()) steps.push_back(std::move(step));
  }
  DeclareSensorsOf(steps);
}

bool InputScript::LoadFile(const std::string& path) {
  // A folder opens as a stream that reads nothing, which would pass for an empty script.
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  std::stringstream text;
  if (in.is_open()) text << in.rdbuf();
  // Tests the file stream and not `text`: inserting an empty file sets the fail bit on `text`, yet
  // an empty script is valid.
  if (!in.is_open() || in.bad()) {
    Log::Error("Scripted input: could not read '" + path + "'.");
    return false;
  }
  return LoadText(text.str(), path);
}

// All or nothing: every line is checked so that one load reports every bad line, and a single bad
// one leaves the current script and its progress untouched.
bool InputScript::LoadText(const std::string& text, const std::string& sourceName) {
  std::vector<Step> steps;
  std::istringstream lines(text);
  std::string line;
  bool good = true;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The carriage return counts as blank, since getline leaves it at the end of lines that close
    // with CR LF.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    Step step;
    step.line = number;
    std::string error;
    std::optional<json> j = ParseJson(line, error);
    if (!j)
      error = "not valid JSON: " + error;
    else
      error = ParseStep(*j, step);
    if (!error.empty()) {
      Log::Error("Scripted input " + sourceName + ":" + std::to_string(number) + ": " + error);
      good = false;
      continue;
    }
    steps.push_back(std::move(step));
  }
  if (!good) return false;
  DeclareSensorsOf(steps);
  State& s = S();
  s.source = sourceName;
  s.steps = std::move(steps);
  s.next = 0;
  // Makes "frame" count from the load: a script loaded at frame 100 runs a line with "frame" 20 at
  // frame 120 or later. Events already scheduled stay in the list and still go out.
  s.startFrame = s.frame;
  s.busyUntil = 0;
  s.waitUntil = -1;
  s.failedLines = 0;
  return true;
}

// Counts lines that passed the parser but failed when run, for example for want of their object.
// It starts at 0 with each successful load.
int InputScript::failedLines() {
  return S().failedLines;
}

// True while lines remain, events wait, a wait is pending or the last line is still busy. Events
// from direct calls count too, even with no script loaded.
bool InputScript::isPlaying() {
  const State& s = S();
  return s.next < s.steps.size() || !s.scheduled.empty() || s.waitUntil >= 0 ||
         s.frame < s.busyUntil;
}

// Drops the remaining lines and events, then sends the releases straight to Input's queue, so they
// do not depend on another ApplyFrame. They take effect at the next Input::BeginFrame.
void InputScript::Stop() {
  State& s = S();
  s.steps.clear();
  s.next = 0;
  s.scheduled.clear();
  s.waitUntil = -1;
  s.busyUntil = 0;
  // Nothing the script pressed stays pressed. Input ignores the ones already released.
  for (const auto& [finger, at] : s.fingerAt)
    Input::QueueEvent(TouchEvent(InputEvent::Kind::TouchCancel, finger, at));
  for (KeyCode key : s.keysDown) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    Input::QueueEvent(e);
  }
  s.keysDown.clear();
}

// Call it once per frame, before Input::BeginFrame if the events are to count in that same frame.
// The player runs first so that a line's events for this frame are already in the list when the
// due ones are collected.
void InputScript::ApplyFrame() {
  State& s = S();
  RunPlayer();
  // Finds the first event of a later frame; the list is sorted, so everything before it is due.
  auto due = std::find_if(s.scheduled.begin(), s.scheduled.end(),
                          [&](const Scheduled& e) { return e.frame > s.frame; });
  for (auto it = s.scheduled.begin(); it != due; ++it) Input::QueueEvent(it->event);
  s.scheduled.erase(s.scheduled.begin(), due);
  ++s.frame;
}

// Sets the frame counter back to 0 and forgets the script. Unlike Stop it sends no releases to
// Input, and the speech handler and the resolver stay installed.
void InputScript::Reset() {
  S() = State{};
}

}  // namespace engine
