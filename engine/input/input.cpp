/*
 * Turns a queue of raw events into one frame's picture of touches, mouse, keys, typed text and
 * sensors. QueueEvent only stores; BeginFrame clears the last frame's edges, hands each event to
 * the matching Apply function, and then builds the public touch list from the internal fingers. An
 * event that would hide an edge of the same frame goes back into the queue through the Deferrer.
 * Everything lives in one static State, so the getters are plain reads that stay constant between
 * two BeginFrame calls, apart from the gyroscope, which callers may write to.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

constexpr int kMouseButtons = 3;
// Sizes the key arrays, which are indexed by the KeyCode value itself; slot 0 belongs to None and
// KeyIndex keeps it unused.
constexpr int kKeys = static_cast<int>(KeyCode::Count);
// How far one held arrow key tilts the desktop accelerometer, in g.
constexpr float kArrowTilt = 0.5f;
// A touch counts towards the next touch's tapCount when it was this short and still, and
// the next one begins this soon and this close.
constexpr double kMultiTapTime = 0.5;
constexpr float kMultiTapDistance = 50.0f;

// Together with the id this identifies a finger, so a scripted finger 1 and a screen finger 1 are
// tracked apart.
enum class Owner { Script, Screen, Mouse };

struct Finger {
  Owner owner;
  std::int64_t id;
  int fingerId;
  Vector2 position;
  Vector2 previous;  // position in the previous frame's list
  Vector2 start;
  double startTime;
  double lastChange;
  TouchPhase phase;
  // Cleared by the next BeginFrame; until then a lift of this finger is deferred.
  bool fresh;  // went down this frame
  int tapCount;
  bool Over() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

struct State {
  std::vector<InputEvent> queue;
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mousePosition;
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  // The last reading, kept apart from the published value so that the arrow tilt is added anew
  // each frame and never accumulates.
  Vector3 measuredAcceleration = Vector3(0, 0, -1);
  Vector3 acceleration = Vector3(0, 0, -1);
  Gyroscope gyro;
  bool accelerometerSupported = false;
  bool frameBegun = false;  // sensors are fixed from here on
  std::string inputString;
  // Far in the past, so a first touch at time 0 does not count as the second tap of a pair.
  double lastTapTime = -1e9;
  Vector2 lastTapPosition;
  int lastTapCount = 0;
};

State& S() {
  static State s;
  return s;
}

double Now() {
  Engine* e = Engine::Current();
  return e ? e->clock().Now() : 0.0;
}

// The pointer leads into the fingers vector, so it must not be used after a finger is added or
// erased.
Finger* FindFinger(Owner owner, std::int64_t id) {
  for (Finger& f : S().fingers)
    if (f.owner == owner && f.id == id) return &f;
  return nullptr;
}

bool FingerIdTaken(int fingerId) {
  return std::any_of(S().fingers.begin(), S().fingers.end(),
                     [&](const Finger& f) { return f.fingerId == fingerId; });
}

// Fingers that ended this frame still hold their numbers until the next BeginFrame. With 0 and 2
// taken the answer is 1.
int LowestFreeFingerId() {
  int candidate = 0;
  while (FingerIdTaken(candidate)) ++candidate;
  return candidate;
}

// The tap count is settled when the finger lands. After a first tap that ended at 1.0 s, a touch
// at 1.3 s and 20 pixels away gets 2; one at 1.6 s starts again at 1.
void AddFinger(Owner owner, std::int64_t id, int fingerId, Vector2 position, double now) {
  State& s = S();
  int taps = 1;
  if (now - s.lastTapTime <= kMultiTapTime &&
      Vector2::Distance(position, s.lastTapPosition) <= kMultiTapDistance)
    taps = s.lastTapCount + 1;
  s.fingers.push_back(
      {owner, id, fingerId, position, position, position, now, now, TouchPhase::Began, true, taps});
}

// Only a short, still touch that truly ended becomes the tap the next touch is measured against. A
// cancelled, long or travelling touch leaves the earlier record as it was.
void EndFinger(Finger& f, Vector2 position, TouchPhase phase, double now) {
  f.position = position;
  f.phase = phase;
  State& s = S();
  if (phase == TouchPhase::Ended && now - f.startTime <= kMultiTapTime &&
      Vector2::Distance(position, f.start) <= kMultiTapDistance) {
    s.lastTapTime = now;
    s.lastTapPosition = position;
    s.lastTapCount = f.tapCount;
  }
}

bool AnyNonMouseFinger() {
  return std::any_of(S().fingers.begin(), S().fingers.end(),
                     [](const Finger& f) { return f.owner != Owner::Mouse; });
}

// Gives -1 for None, Count and values outside the enum, so callers can index the key arrays with
// any other result.
int KeyIndex(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys ? k : -1;
}

// Events that would undo a change already made this frame (a release after a press, a
// lift after a touch began) wait for the next frame, so that every edge is seen once.
// Later events of the same thing wait with them to keep their order.
class Deferrer {
 public:
  bool Blocked(int group, std::int64_t id) const {
    return std::find(blocked_.begin(), blocked_.end(), std::make_pair(group, id)) != blocked_.end();
  }
  void Defer(const InputEvent& e, int group, std::int64_t id) {
    if (!Blocked(group, id)) blocked_.emplace_back(group, id);
    deferred_.push_back(e);
  }
  std::vector<InputEvent>& deferred() { return deferred_; }

 private:
  std::vector<std::pair<int, std::int64_t>> blocked_;
  std::vector<InputEvent> deferred_;
};

// Keeps equal ids of different kinds apart in the Deferrer: a waiting key 1 must not hold back
// mouse button 1.
enum Group { kScriptTouch, kScreenTouch, kMouse, kKey };

// Down, up and down of one finger queued together spread over three frames. The first shows Began
// and defers the rest, the second shows Ended and defers the new down, the third shows Began
// again.
void ApplyTouch(const InputEvent& e, double now, Deferrer& d) {
  Owner owner = e.source == InputEvent::Source::Script ? Owner::Script : Owner::Screen;
  int group = owner == Owner::Script ? kScriptTouch : kScreenTouch;
  if (d.Blocked(group, e.id)) return d.Defer(e, group, e.id);
  Finger* f = FindFinger(owner, e.id);
  switch (e.kind) {
    case InputEvent::Kind::TouchDown:
      if (!f) {
        // A scripted finger keeps its number unless another finger holds it: two touches
        // with one id would merge in every recognizer.
        int wanted = static_cast<int>(e.id);
        int fingerId = owner == Owner::Script && e.id >= 0 && !FingerIdTaken(wanted)
                           ? wanted
                           : LowestFreeFingerId();
        AddFinger(owner, e.id, fingerId, e.position, now);
      } else if (f->Over()) {
        // The ended finger stays in the list for this frame; the next BeginFrame erases it, and
        // then this down can create a new one.
        d.Defer(e, group, e.id);
      } else {
        f->position = e.position;  // a repeated down: the finger is already down
      }
      break;
    case InputEvent::Kind::TouchMove:
      if (f && f->Over())
        d.Defer(e, group, e.id);
      else if (f)
        f->position = e.position;
      break;
    default:  // up or cancel
      // Lifting an unknown finger does nothing, so a cancel may be sent without checking that the
      // finger is down.
      if (!f) break;
      if (f->fresh || f->Over()) {
        d.Defer(e, group, e.id);
      } else {
        EndFinger(*f, e.position,
                  e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled,
                  now);
      }
      break;
  }
}

void ApplyMouse(const InputEvent& e, double now, Deferrer& d) {
  State& s = S();
  // A move carries no button, so it joins the left button's group and cannot overtake a deferred
  // left press or release.
  std::int64_t button = e.kind == InputEvent::Kind::MouseMove ? 0 : e.id;
  if (button < 0 || button >= kMouseButtons) return;
  if (d.Blocked(kMouse, button)) return d.Defer(e, kMouse, button);
  size_t b = static_cast<size_t>(button);
  Finger* f = FindFinger(Owner::Mouse, 0);
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
      // Applying the move now would shift the position at which the ended touch is reported.
      if (f && f->Over()) return d.Defer(e, kMouse, button);
      s.mousePosition = e.position;
      if (f) f->position = e.position;
      break;
    case InputEvent::Kind::MouseDown:
      // A second down without an up between them is no new press.
      if (s.mouseHeld[b]) break;
      if (s.mouseUp[b]) return d.Defer(e, kMouse, button);
      s.mouseHeld[b] = s.mouseDown[b] = true;
      s.mousePosition = e.position;
      // The mouse stands in for a finger only where nothing touches the screen.
      if (b == 0 && !f && !AnyNonMouseFinger())
        AddFinger(Owner::Mouse, 0, LowestFreeFingerId(), e.position, now);
      break;
    default:  // up
      if (!s.mouseHeld[b]) break;
      if (s.mouseDown[b]) return d.Defer(e, kMouse, button);
      s.mouseHeld[b] = false;
      s.mouseUp[b] = true;
      s.mousePosition = e.position;
      // There may be no mouse finger: a press made while other fingers were down changes only the
      // button state.
      if (b == 0 && f && !f->Over()) EndFinger(*f, e.position, TouchPhase::Ended, now);
      break;
  }
}

// A press and a release of one key in the same batch show as GetKeyDown in this frame and GetKeyUp
// in the next. Releasing a key that is not held has no effect.
void ApplyKey(const InputEvent& e, Deferrer& d) {
  State& s = S();
  int k = KeyIndex(e.key);
  if (k < 0) return;
  if (d.Blocked(kKey, k)) return d.Defer(e, kKey, k);
  if (e.kind == InputEvent::Kind::KeyDown) {
    if (s.keyHeld[k]) return;  // auto-repeat
    if (s.keyUp[k]) return d.Defer(e, kKey, k);
    s.keyHeld[k] = s.keyDown[k] = true;
  } else {
    if (!s.keyHeld[k]) return;
    if (s.keyDown[k]) return d.Defer(e, kKey, k);
    s.keyHeld[k] = false;
    s.keyUp[k] = true;
  }
}

// Opposite arrows cancel out. Right alone gives (0.5, 0, 0); Right and Up give (0.5, 0.5, 0).
Vector3 ArrowTilt() {
  State& s = S();
  auto held = [&](KeyCode k) { return s.keyHeld[static_cast<size_t>(k)] ? 1.0f : 0.0f; };
  return Vector3(held(KeyCode::RightArrow) - held(KeyCode::LeftArrow),
                 held(KeyCode::UpArrow) - held(KeyCode::DownArrow), 0) *
         kArrowTilt;
}

}  // namespace

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}

// The reference stays valid, but the next BeginFrame rebuilds the list behind it; copy it to
// compare frames.
const std::vector<Touch>& Input::touches() {
  return S().touches;
}

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kMouseButtons && S().mouseHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && S().mouseDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtons && S().mouseUp[static_cast<size_t>(button)];
}

Vector3 Input::mousePosition() {
  return Vector3(S().mousePosition.x, S().mousePosition.y, 0);
}

bool Input::GetKey(KeyCode key) {
  int k = KeyIndex(key);
  return k >= 0 && S().keyHeld[static_cast<size_t>(k)];
}

bool Input::GetKeyDown(KeyCode key) {
  int k = KeyIndex(key);
  return k >= 0 && S().keyDown[static_cast<size_t>(k)];
}

bool Input::GetKeyUp(KeyCode key) {
  int k = KeyIndex(key);
  return k >= 0 && S().keyUp[static_cast<size_t>(k)];
}

Vector3 Input::acceleration() {
  return S().acceleration;
}

Gyroscope& Input::gyro() {
  return S().gyro;
}

void Input::QueueEvent(const InputEvent& event) {
  S().queue.push_back(event);
}

bool Input::accelerometerSupported() {
  return S().accelerometerSupported;
}

// Asking for sensors that are already declared succeeds at any time, so the same script can
// declare them before the run and again when it loads.
bool Input::DeclareSensors(bool accelerometer, bool gyroscope) {
  State& s = S();
  if ((!accelerometer || s.accelerometerSupported) && (!gyroscope || s.gyro.supported)) return true;
  if (s.frameBegun) {
    Log::Error(
        "Sensors are fixed for the run: declare them before the first frame. The readings "
        "are used, but the sensors stay unsupported.");
    return false;
  }
  s.accelerometerSupported = s.accelerometerSupported || accelerometer;
  s.gyro.supported = s.gyro.supported || gyroscope;
  return true;
}

void Input::BeginFrame() {
  State& s = S();
  s.frameBegun = true;
  double now = Now();
  // Ended fingers go only now, which leaves each of them in the touch list for exactly one frame.
  std::erase_if(s.fingers, [](const Finger& f) { return f.Over(); });
  for (Finger& f : s.fingers) {
    f.previous = f.position;
    f.fresh = false;
  }
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.inputString.clear();

  std::vector<InputEvent> events;
  // Takes the whole batch out first; the queue is then free to receive the deferred events below.
  events.swap(s.queue);
  Deferrer deferrer;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::TouchDown:
      case InputEvent::Kind::TouchMove:
      case InputEvent::Kind::TouchUp:
      case InputEvent::Kind::TouchCancel:
        ApplyTouch(e, now, deferrer);
        break;
      case InputEvent::Kind::MouseDown:
      case InputEvent::Kind::MouseUp:
      case InputEvent::Kind::MouseMove:
        ApplyMouse(e, now, deferrer);
        break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp:
        ApplyKey(e, deferrer);
        break;
      case InputEvent::Kind::Acceleration:
        s.measuredAcceleration = e.vector;
        break;
      case InputEvent::Kind::GyroAttitude:
        s.gyro.attitude = e.rotation;
        // Brings world down into device space with the inverse attitude; the identity gives (0, 0,
        // -1).
        s.gyro.gravity = Quaternion::Inverse(e.rotation) * Vector3(0, 0, -1);
        break;
      case InputEvent::Kind::TextInput:
        s.inputString += e.text;
        break;
    }
  }
  // Deferred events come before whatever is queued after this call, so their order holds across
  // frames.
  s.queue = std::move(deferrer.deferred());

  s.touches.clear();
  for (Finger& f : s.fingers) {
    if (f.fresh) {
      f.phase = TouchPhase::Began;
    } else if (!f.Over()) {
      // Compares whole frames, not events: a finger that moved away and back within one batch is
      // Stationary.
      f.phase = f.position != f.previous ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    // Movement in the frame of the landing is not reported as a delta; the next frame measures
    // from where that frame left the finger.
    t.deltaPosition = f.fresh ? Vector2::zero() : f.position - f.previous;
    t.deltaTime = f.fresh ? 0.0f : static_cast<float>(now - f.lastChange);
    t.phase = f.phase;
    t.tapCount = f.tapCount;
    // Stationary frames leave the time alone, so deltaTime grows: moved at 1.0 s, still at 1.1 s
    // and moved at 1.2 s reports 0.1 and then 0.2.
    if (f.phase != TouchPhase::Stationary) f.lastChange = now;
    s.touches.push_back(t);
  }
  std::stable_sort(s.touches.begin(), s.touches.end(),
                   [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
  s.acceleration = s.measuredAcceleration + ArrowTilt();
}

const std::string& Input::inputString() {
  return S().inputString;
}

// Also clears `frameBegun`, so sensors can be declared again for the next run.
void Input::Reset() {
  S() = State{};
}

}  // namespace engine
