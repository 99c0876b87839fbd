/*
 * Plays an AnimatorController's states on a scene object and its children. A per-engine system
 * advances the registered animators each frame; one advance moves the state's time, writes the
 * clip's curves, sends the events passed on the way and then takes at most one transition.
 * Parameters set by callers are kept in `values_` and read by the transitions. Curves and events
 * can run outside code that disables, rebinds or destroys the animator, so `serial_` changes with
 * each state entry or rebind and a running advance stops when it no longer matches.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"

namespace engine {

// Advances every animator of one engine in the frame's animation step, in the order the
// animators were created.
class AnimatorSystem : public EngineSystem {
 public:
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Animation, system_order::kAnimators}};
  }

  void Add(Animator& animator) { animators_.emplace_back(&animator); }

  // Animators created during the pass are not in the copy and first advance in the next frame.
  // Disabled ones are skipped but stay registered.
  void RunPhase(FramePhase) override {
    // Events may create or destroy animators: walk a copy, check each entry again.
    std::vector<Ref<Animator>> list = animators_;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (auto& ref : list) {
      Animator* a = ref.get();
      if (!a || a->IsDestroying() || !a->isActiveAndEnabled()) continue;
      float delta = a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
      // Frozen time (time scale 0 in normal mode) leaves the animator exactly as it is.
      if (delta <= 0) continue;
      // An animator speed of 0 still gets here, unlike frozen time: its pose is written again and
      // its transitions are still tested.
      Guarded("Animator", a, [&] { a->Advance(delta * a->speed); });
    }
    // Only entries whose animator is gone are dropped, after the walk.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return r.get() == nullptr; });
  }

 private:
  std::vector<Ref<Animator>> animators_;
};

// What one curve of one clip writes to, cached so that the path and field lookups are not repeated
// each frame. The raw address may be used only while `component` is alive.
struct Animator::Target {
  Ref<SceneObject> object;
  Ref<Component> component;  // field curves
  void* address = nullptr;   // the field inside `component`
  // Rotation curves: the Euler angles last written and the rotation they made. Angles
  // read back from a rotation may come out as another triple (x past 90 degrees reads as
  // 180 - x with y and z at 180), so a single-angle curve continues from what it wrote.
  bool wroteRotation = false;
  Vector3 euler;
  Quaternion written;
};

namespace {

// Indexed by the numeric value of AnimatorParameterType, so the order must follow that enum.
const char* const kTypeNames[] = {"Trigger", "Bool", "Int", "Float"};

// The object at "child/grandchild" below `root`; the empty path is `root` itself.
SceneObject* FindPath(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* found = root.transform().Find(path);
  return found ? &found->sceneObject() : nullptr;
}

void SetChannel(Vector3& v, int channel, float value) {
  (channel == 0 ? v.x : channel == 1 ? v.y : v.z) = value;
}

// Writes a curve's value into a Vector2, Vector3, Vector4 or Color field. A single-channel curve
// carries its number in value.x whatever the channel: channel 3 on a Color sets alpha from
// value.x. Channel 2 on a Vector2 has no part to write and is ignored.
template <class V>
void WriteVector(void* address, const AnimationCurve& curve, const Vector4& value) {
  V& field = *static_cast<V*>(address);
  float* parts[4] = {nullptr, nullptr, nullptr, nullptr};
  if constexpr (std::is_same_v<V, Color>) {
    parts[0] = &field.r;
    parts[1] = &field.g;
    parts[2] = &field.b;
    parts[3] = &field.a;
  } else {
    parts[0] = &field.x;
    parts[1] = &field.y;
    if constexpr (!std::is_same_v<V, Vector2>) parts[2] = &field.z;
    if constexpr (std::is_same_v<V, Vector4>) parts[3] = &field.w;
  }
  if (curve.channel >= 0) {
    if (parts[curve.channel]) *parts[curve.channel] = value.x;
    return;
  }
  const float values[4] = {value.x, value.y, value.z, value.w};
  for (int i = 0; i < 4; ++i)
    if (parts[i]) *parts[i] = values[i];
}

bool Holds(float value) {
  return value != 0;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Registers with the engine's system once. Without a current engine the animator stays
// unregistered and moves only when Update is called.
void Animator::Awake() {
  if (registered_) return;
  if (Engine* engine = Engine::Current()) {
    engine->System<AnimatorSystem>().Add(*this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  // Enabled again, it starts over from the default state.
  Rebind();
}

void Animator::OnDestroy() {
  targets_.clear();
}

// Takes up the current controller and resets everything that depends on it. `values_` runs
// parallel to the controller's parameters and `targets_` to its clips and their curves, so the
// indices used elsewhere hold only after this. Parameter values set earlier are lost; triggers
// start cleared whatever their default. Without a controller the state stays -1.
void Animator::Rebind() {
  bound_ = controller;
  values_.clear();
  targets_.clear();
  state_ = -1;
  time_ = 0;
  fresh_ = true;
  ++serial_;
  if (!bound_) return;
  for (auto& p : bound_->parameters())
    values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
  targets_.resize(bound_->clips().size());
  for (size_t i = 0; i < bound_->clips().size(); ++i)
    targets_[i].resize(bound_->clips()[i].curves.size());
  state_ = bound_->defaultState();
}

// A newly assigned controller is noticed here, on the next use, rather than at the assignment.
void Animator::EnsureBound() {
  if (bound_ != controller) Rebind();
}

// Gives the parameter's index in `values_`, or -1 with a warning when the name is unknown or the
// type differs. A missing controller is reported only for writes. On -1 setters do nothing and
// getters return false or 0.
int Animator::Parameter(const std::string& parameterName, AnimatorParameterType type, bool write) {
  EnsureBound();
  if (!bound_) {
    if (write)
      Log::Warning("Animator has no controller; parameter '" + parameterName + "' is not set.",
                   this);
    return -1;
  }
  int index = bound_->FindParameter(parameterName);
  if (index < 0) {
    Log::Warning("Parameter '" + parameterName + "' does not exist.", this);
    return -1;
  }
  AnimatorParameterType actual = bound_->parameters()[index].type;
  if (actual != type) {
    Log::Warning("Parameter '" + parameterName + "' is a " + kTypeNames[static_cast<int>(actual)] +
                     ", not a " + kTypeNames[static_cast<int>(type)] + ".",
                 this);
    return -1;
  }
  return index;
}

// The trigger stays set across frames until a transition that names it is taken, it is reset, or
// the animator rebinds.
void Animator::SetTrigger(const std::string& parameterName) {
  int i = Parameter(parameterName, AnimatorParameterType::Trigger, true);
  if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& parameterName) {
  int i = Parameter(parameterName, AnimatorParameterType::Trigger, true);
  if (i >= 0) values_[i] = 0;
}

void Animator::SetBool(const std::string& parameterName, bool value) {
  int i = Parameter(parameterName, AnimatorParameterType::Bool, true);
  if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& parameterName) const {
  auto* self = const_cast<Animator*>(this);
  int i = self->Parameter(parameterName, AnimatorParameterType::Bool, false);
  return i >= 0 && Holds(values_[i]);
}

// Stored as a float, which holds whole numbers exactly up to 16777216.
void Animator::SetInteger(const std::string& parameterName, int value) {
  int i = Parameter(parameterName, AnimatorParameterType::Int, true);
  if (i >= 0) values_[i] = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& parameterName) const {
  auto* self = const_cast<Animator*>(this);
  int i = self->Parameter(parameterName, AnimatorParameterType::Int, false);
  return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}

void Animator::SetFloat(const std::string& parameterName, float value) {
  int i = Parameter(parameterName, AnimatorParameterType::Float, true);
  if (i >= 0) values_[i] = value;
}

float Animator::GetFloat(const std::string& parameterName) const {
  auto* self = const_cast<Animator*>(this);
  int i = self->Parameter(parameterName, AnimatorParameterType::Float, false);
  return i >= 0 ? values_[i] : 0.0f;
}

// Only switches the bookkeeping: the new pose and the events at the start come with the next Apply
// and DeliverEvents. The raised serial ends an advance that is still working on the old state.
void Animator::EnterState(int state, double time) {
  state_ = state;
  time_ = time;
  fresh_ = true;
  ++serial_;
}

void Animator::Play(const std::string& stateName, int layer) {
  EnsureBound();
  int state = bound_ && (layer == -1 || layer == 0) ? bound_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Warning("Animator.Play: state '" + stateName + "' could not be found.", this);
    return;
  }
  // Asking for the state already playing leaves it running; the overload with a normalized time
  // restarts it.
  if (state != state_) EnterState(state, 0);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  EnsureBound();
  int state = bound_ && (layer == -1 || layer == 0) ? bound_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Warning("Animator.Play: state '" + stateName + "' could not be found.", this);
    return;
  }
  // A normalized time of 0.5 in a 2 second state starts at 1 second; negative values start at 0.
  EnterState(state, std::max(0.0, static_cast<double>(normalizedTime)) * bound_->LengthOf(state));
}

// Not wrapped or capped: 3 seconds into a 2 second state gives 1.5, looping or not. Exit times are
// compared with this value.
float Animator::NormalizedTime() const {
  float length = bound_ ? bound_->LengthOf(state_) : 0.0f;
  // Played through at once: 1 on entry, then growing with the time spent in the state.
  if (length <= 0) return static_cast<float>(1.0 + time_);
  return static_cast<float>(time_ / length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const_cast<Animator*>(this)->EnsureBound();
  if (layer != 0 || !bound_ || state_ < 0) return info;
  const AnimatorState& s = bound_->states()[state_];
  info.name = s.name;
  info.normalizedTime = NormalizedTime();
  info.length = bound_->LengthOf(state_);
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

// Reads `controller` directly, so asking does not rebind the animator.
bool Animator::HasState(int layer, const std::string& stateName) const {
  return layer == 0 && controller && controller->FindState(stateName) >= 0;
}

// Advances by hand, without the system's update mode or its skipping of zero time: Update(0) still
// writes the pose and tests transitions.
void Animator::Update(float deltaSeconds) {
  if (IsDestroying() || !isActiveAndEnabled()) return;
  Advance(deltaSeconds * speed);
}

// Asked after outside code has run. The reference is tested first, before any member is read,
// since the animator may be destroyed by then.
bool Animator::StillRunning(const Ref<Animator>& self, unsigned serial) const {
  return self && !IsDestroying() && isActiveAndEnabled() && serial_ == serial &&
         bound_ == controller;
}

// One step of playback. Time never runs backwards, as a negative step is raised to 0. Time left
// over when a transition is taken is dropped: the new state starts at 0.
void Animator::Advance(float delta) {
  EnsureBound();
  if (!bound_ || state_ < 0) return;
  Ref<Animator> self(this);
  unsigned serial = serial_;
  const double from = time_;
  const double to =
      from + std::max(0.0, static_cast<double>(delta) * bound_->states()[state_].speed);
  // Events count in the window after `from` up to and including `to`, so successive frames do not
  // repeat one. Only the first advance of a state also includes `from`, or an event at time 0
  // would be missed.
  const bool includeStart = fresh_;
  fresh_ = false;
  time_ = to;
  // False means a hook stopped this animator or changed its state, so the rest of the step no
  // longer applies.
  if (!Apply(state_, to, serial)) return;
  if (!DeliverEvents(state_, from, to, includeStart, serial)) return;
  if (!TryTransition()) return;
  // The state entered now shows its start in this frame.
  serial = serial_;
  // Cleared because the start events are sent just below; left set, the next advance would send
  // them again.
  fresh_ = false;
  if (!Apply(state_, time_, serial)) return;
  DeliverEvents(state_, time_, time_, true, serial);
}

// Tests the transitions in the controller's order and takes the first that fits. A negative `from`
// matches from any state. The conditions must all hold, and a transition without conditions passes
// once its exit time, if it has one, is reached.
bool Animator::TryTransition() {
  const auto& parameters = bound_->parameters();
  for (const AnimatorTransition& t : bound_->transitions()) {
    if (t.from >= 0 && t.from != state_) continue;
    if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
    bool holds = true;
    for (const AnimatorCondition& c : t.conditions) {
      float v = values_[c.parameter];
      // Int parameters are rounded so that Equals and NotEqual compare whole numbers.
      if (parameters[c.parameter].type == AnimatorParameterType::Int) v = std::round(v);
      switch (c.mode) {
        case AnimatorConditionMode::If:
          holds = Holds(v);
          break;
        case AnimatorConditionMode::IfNot:
          holds = !Holds(v);
          break;
        case AnimatorConditionMode::Greater:
          holds = v > c.threshold;
          break;
        case AnimatorConditionMode::Less:
          holds = v < c.threshold;
          break;
        case AnimatorConditionMode::Equals:
          holds = v == c.threshold;
          break;
        case AnimatorConditionMode::NotEqual:
          holds = v != c.threshold;
          break;
      }
      if (!holds) break;
    }
    if (!holds) continue;
    // Only the transition taken uses up its triggers; one that failed on another condition leaves
    // them set for later.
    for (const AnimatorCondition& c : t.conditions)
      if (parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
    EnterState(t.to, 0);
    return true;
  }
  return false;
}

// Returns the cached target while it is alive, otherwise searches again. A failed search is not
// remembered, so an object or component added later is picked up. For field curves the first live
// component of the named type is used. A cached object is kept without checking its path again.
Animator::Target* Animator::Resolve(int clip, int curve) {
  Target& target = targets_[clip][curve];
  const AnimationCurve& c = bound_->clips()[clip].curves[curve];
  bool field = c.target == AnimationTarget::Field;
  if (target.object && (!field || (target.component && !target.component->IsDestroying())))
    return &target;
  target = Target{};
  SceneObject* object = FindPath(sceneObject(), c.path);
  if (!object) return nullptr;
  if (field) {
    const TypeRegistry& registry = bound_->registry();
    const TypeInfo* type = registry.Find(c.typeName);
    if (!type) return nullptr;
    for (auto& component : object->components()) {
      if (component->IsDestroying() || !type->IsInstance(*component)) continue;
      void* owner = nullptr;
      const FieldInfo* info = type->FindField(c.fieldName, type->Cast(*component), &owner);
      void* address = info ? info->Address(owner) : nullptr;
      if (!address) return nullptr;
      target.component = Ref<Component>(component.get());
      target.address = address;
      break;
    }
    if (!target.address) return nullptr;
  }
  target.object = Ref<SceneObject>(object);
  return &target;
}

// Writes the pose of a state at `time`. Returns false only when a SetActive hook stopped the
// animator; curves without a target are skipped.
bool Animator::Apply(int state, double time, unsigned serial) {
  // Hooks run by an active curve may replace the controller; keep this one alive.
  std::shared_ptr<AnimatorController> keep = bound_;
  const AnimatorState& s = keep->states()[state];
  if (s.clip < 0) return true;
  const AnimationClip& clip = keep->clips()[s.clip];
  const double length = clip.length;
  float sample = 0;
  // In a 2 second clip, time 5 samples at 1 when looping and holds at 2 when not. A clip without
  // length samples at 0.
  if (length > 0)
    sample = static_cast<float>(s.loop ? std::fmod(time, length) : std::min(time, length));
  Ref<Animator> self(this);
  using K = AnimationCurve::FieldKind;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationCurve& curve = clip.curves[i];
    Target* target = Resolve(s.clip, static_cast<int>(i));
    if (!target) continue;
    SceneObject& object = *target->object.get();
    switch (curve.target) {
      case AnimationTarget::Position:
      case AnimationTarget::Scale: {
        Transform& t = object.transform();
        bool position = curve.target == AnimationTarget::Position;
        Vector3 now = position ? t.localPosition() : t.localScale();
        Vector4 v = curve.Evaluate(sample);
        Vector3 next = now;
        if (curve.channel < 0)
          next = Vector3(v.x, v.y, v.z);
        else
          SetChannel(next, curve.channel, v.x);
        // An unchanged value is not written, so the transform is touched only when the curve moves
        // it.
        if (next.x == now.x && next.y == now.y && next.z == now.z) break;
        if (position)
          t.SetLocalPosition(next);
        else
          t.SetLocalScale(next);
        break;
      }
      case AnimationTarget::Rotation: {
        Transform& t = object.transform();
        // If this still equals `written`, nothing else has turned the object and the remembered
        // angles are used; otherwise the angles are read from the transform.
        const Quaternion now = t.localRotation();
        Vector3 e =
            target->wroteRotation && target->written == now ? target->euler : t.localEulerAngles();
        Vector4 v = curve.Evaluate(sample);
        if (curve.channel < 0)
          e = Vector3(v.x, v.y, v.z);
        else
          SetChannel(e, curve.channel, v.x);
        const Quaternion next = Quaternion::Euler(e);
        target->wroteRotation = true;
        target->euler = e;
        if (!(next == now)) t.SetLocalRotation(next);
        // Read back from the transform, so the next comparison is with what it really holds.
        target->written = t.localRotation();
        break;
      }
      case AnimationTarget::Active: {
        bool active = Holds(curve.Evaluate(sample).x);
        // SetActive is called only on a change, so its hooks do not run each frame.
        if (object.activeSelf() == active) break;
        object.SetActive(active);
        // Hooks ran inside SetActive and may have stopped this animator.
        if (!StillRunning(self, serial)) return false;
        break;
      }
      case AnimationTarget::Field: {
        void* address = target->address;
        // The address is untyped, so fieldKind must match the field's real type.
        switch (curve.fieldKind) {
          case K::Float:
            *static_cast<float*>(address) = curve.Evaluate(sample).x;
            break;
          // The small addition lets 2.99999, a rounding error below 3, still give 3.
          case K::Int:
            // Rounded down, so a linear ramp of frame numbers shows each frame for its share.
            *static_cast<int*>(address) =
                static_cast<int>(std::floor(curve.Evaluate(sample).x + 1e-4f));
            break;
          case K::Bool:
            *static_cast<bool*>(address) = Holds(curve.Evaluate(sample).x);
            break;
          case K::Color:
            WriteVector<Color>(address, curve, curve.Evaluate(sample));
            break;
          case K::Vector2:
            WriteVector<Vector2>(address, curve, curve.Evaluate(sample));
            break;
          case K::Vector3:
            WriteVector<Vector3>(address, curve, curve.Evaluate(sample));
            break;
          case K::Vector4:
            WriteVector<Vector4>(address, curve, curve.Evaluate(sample));
            break;
          case K::Sprite:
            *static_cast<std::shared_ptr<Sprite>*>(address) = curve.SpriteAt(sample);
            break;
        }
        break;
      }
    }
  }
  return true;
}

// Collects the events due in the window, sorts them by time, then sends them. Returns false as
// soon as a receiver stops the animator or changes its state, and the remaining events are
// dropped.
bool Animator::DeliverEvents(int state, double from, double to, bool includeStart,
                             unsigned serial) {
  // An event may replace the controller; keep this one alive.
  std::shared_ptr<AnimatorController> keep = bound_;
  const AnimatorState& s = keep->states()[state];
  if (s.clip < 0) return true;
  const AnimationClip& clip = keep->clips()[s.clip];
  if (clip.events.empty()) return true;
  struct Due {
    double time;
    long loop;
    size_t index;
  };
  std::vector<Due> due;
  const double length = clip.length;
  auto inWindow = [&](double t) { return (includeStart ? t >= from : t > from) && t <= to; };
  if (length <= 0) {
    // Played through at once: everything arrives on entry.
    if (includeStart)
      for (size_t i = 0; i < clip.events.size(); ++i) due.push_back({0, 0, i});
  } else if (!s.loop) {
    // The state's time runs on past the clip's end, so an event placed exactly at the end is still
    // reached, once.
    for (size_t i = 0; i < clip.events.size(); ++i)
      if (inWindow(clip.events[i].time)) due.push_back({clip.events[i].time, 0, i});
  } else {
    // A huge jump over a tiny clip delivers the loops at the window's end only.
    constexpr double kMaxLoops = 1000;
    // With a 0.01 second clip and a jump of 60 seconds, only the last 10 seconds of loops are
    // searched.
    double start = std::max<double>(from, to - kMaxLoops * length);
    if (start > from) includeStart = true;
    // One loop of margin on each side; the test below picks the exact ones. For length 2, a window
    // from 3.5 to 4.5 and an event at 0.25, loops 0 to 3 give 0.25, 2.25, 4.25 and 6.25, and only
    // 4.25 is due.
    long first = static_cast<long>(std::floor(start / length)) - 1;
    long last = static_cast<long>(std::floor(to / length)) + 1;
    for (long k = std::max(0L, first); k <= last; ++k)
      for (size_t i = 0; i < clip.events.size(); ++i) {
        double t = clip.events[i].time + static_cast<double>(k) * length;
        bool in = (includeStart ? t >= start : t > start) && t <= to;
        if (in) due.push_back({t, k, i});
      }
  }
  // A loop's end comes before the next loop's start at the same instant.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    if (a.time != b.time) return a.time < b.time;
    if (a.loop != b.loop) return a.loop < b.loop;
    // Events at the same instant of the same loop keep their order in the clip.
    return a.index < b.index;
  });
  Ref<Animator> self(this);
  for (const Due& d : due) {
    const AnimationEvent& e = clip.events[d.index];
    Guarded("an animation event", this,
            [&] { SendMessage(sceneObject(), e.function, e.argument); });
    if (!StillRunning(self, serial)) return false;
  }
  return true;
}

}  // namespace engine
