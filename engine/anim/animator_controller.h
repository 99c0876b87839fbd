// AnimatorController: the shared, read-only asset an Animator plays: parameters, the states
// of its base layer, the transitions between them and the clips the states play.
//
// JSON (a resource "<path>.json", a package entry of manifest type "AnimatorController",
// or FromJson):
//   {
//     "parameters": [{"name": "Enter", "type": "Trigger"},
//                    {"name": "collect", "type": "Bool", "default": false},
//                    {"name": "Start", "type": "Int", "default": 0},
//                    {"name": "level", "type": "Float", "default": 0.5}],
//     "clips": [{"name": "PopIn", "length": 0.5,          // optional: else the last key/event
//                "curves": [{"path": "", "property": "scale", "keys": [[0, [0, 0, 1]],
//                                                                     [0.5, [1, 1, 1]]]},
//                           {"path": "Panel/Glow", "property": "SpriteRenderer.color.a",
//                            "interpolation": "Constant", "keys": [[0, 0], [0.25, 1]]}],
//                "events": [{"time": 0.5, "function": "EnterAnimationEnded"},
//                           {"time": 0.1, "function": "PlaySound", "argument": "pop"}]}],
//     "states": [{"name": "Closed"}, {"name": "Enter", "clip": "PopIn", "speed": 1,
//                 "loop": false}],
//     "defaultState": "Closed",                           // optional: else the first state
//     "transitions": [{"from": "Any", "to": "Enter",
//                      "conditions": [{"parameter": "Enter", "mode": "If"}]},
//                     {"from": "Enter", "to": "Open", "hasExitTime": true, "exitTime": 1}]
//   }
// Only the base layer exists (layer 0). Clips are inline and named; states refer to them by
// name. A state without a clip, or whose clip has no length (events only), is played
// through at once: events at time 0 arrive on entry.
//
// Curves: `path` names a descendant of the animator's object by child names ("" = the
// object itself; inactive objects are found too). `property` is one of
//   "position", "scale" (keys are [x, y, z]) or "position.x|y|z", "scale.x|y|z" (numbers):
//       the local position and local scale;
//   "rotation" (keys are [x, y, z]) or "rotation.x|y|z" (numbers): the local Euler angles
//       in degrees, so an object turns about any of its axes (a swing on x, a turn on y);
//       a single-angle curve keeps the other two angles as the animator last wrote them
//       (or as they read, when code turned the object since);
//   "active": the object's active switch (keys true/false, or numbers: non-zero is true);
//   "<Type>.<field>" or "<Type>.<field>.<r|g|b|a|x|y|z|w>": a field of the first component
//       of that registered type (or a type derived from it) on the target, through the
//       type registry. Field kinds: float, int, bool, Color, Vector2/3/4 (keys are arrays
//       of the field's size, or numbers with a channel suffix) and Sprite ({"asset": name}
//       keys: the sprite frame).
// Keys are [time, value] or {"time": t, "value": v}, in increasing time. Interpolation is
// "Linear" (the default) or "Constant" (the value of the last key passed). Active, bool
// and sprite curves always step; int fields take the interpolated value rounded down.
// Before the first key a curve holds the first value, after the last the last value.
//
// Events call a method registered with TypeDef::Method on the animator's object (through
// SendMessage); "argument" is optional: a JSON integer is passed as an int, a number as a
// float, a string or bool as itself.
//
// Transitions: "from" is a state name or "Any"; conditions all must hold: "If" / "IfNot"
// for triggers and bools, "Greater" / "Less" / "Equals" / "NotEqual" with "threshold" for
// ints and floats. With "hasExitTime", the state's normalized time must also have reached
// "exitTime" (default 1). Transitions are instant. An "Any" transition does not re-enter
// the state it would leave unless "canTransitionToSelf" is true. They are tried in the
// order listed; the first that holds is taken and consumes the triggers it tests.
//
// Every fault (unknown state, clip or parameter, a condition mode that does not fit the
// parameter, a bad curve, property or key) is a load error with the file and JSON path; a
// controller with errors does not load.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"

namespace engine {

class AssetContext;
class Sprite;
class TypeRegistry;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  // The default of an int, float or bool (1 / 0 for a bool).
  float defaultValue = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters()
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;
};

// What a curve drives on its target.
enum class AnimationTarget { Position, Scale, Rotation, Active, Field };
enum class AnimationInterpolation { Linear, Constant };

struct AnimationKey {
  float time = 0;
  Vector4 value;  // numbers in x; vectors and colours (r, g, b, a) in x, y, z, w
  std::shared_ptr<Sprite> sprite;
};

struct AnimationCurve {
  std::string path;
  std::string property;  // as written in the file
  AnimationTarget target = AnimationTarget::Position;
  // -1 for the whole value, else the channel 0..3 (x/r, y/g, z/b, w/a).
  int channel = -1;
  // Field targets: the registered type and field names, and the field's value kind.
  std::string typeName;
  std::string fieldName;
  enum class FieldKind { Float, Int, Bool, Color, Vector2, Vector3, Vector4, Sprite };
  FieldKind fieldKind = FieldKind::Float;
  AnimationInterpolation interpolation = AnimationInterpolation::Linear;
  std::vector<AnimationKey> keys;

  // The value at `time` (the sprite of the key in effect for sprite curves).
  Vector4 Evaluate(float time) const;
  const std::shared_ptr<Sprite>& SpriteAt(float time) const;
  bool Steps() const;
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  MessageArgument argument;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time, stable for equal times
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into clips(); -1 for none
  float speed = 1;
  bool loop = false;
};

class AnimatorController {
 public:
  // Null after logging every error. `registry` (the global one when null) checks field
  // curves; `assets` resolves sprite keys (the packed resources when null).
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& description,
                                                      std::string name, std::string file,
                                                      AssetContext* assets = nullptr,
                                                      const TypeRegistry* registry = nullptr);
  // Reads and parses a JSON file; the name is the file's stem.
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path,
                                                      AssetContext* assets = nullptr);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  int defaultState() const { return defaultState_; }

  // -1 when there is none.
  int FindParameter(const std::string& parameterName) const;
  int FindState(const std::string& stateName) const;
  // The clip a state plays, or null.
  const AnimationClip* ClipOf(int state) const;
  // The state's clip length, 0 without a clip.
  float LengthOf(int state) const;
  // The registry the field curves were checked against; animators bind through it.
  const TypeRegistry& registry() const { return *registry_; }

 private:
  std::string name_;
  std::string file_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<AnimationClip> clips_;
  int defaultState_ = 0;
  const TypeRegistry* registry_ = nullptr;

  friend class AnimatorControllerReader;
};

template <>
struct AssetTraits<AnimatorController> {
  static constexpr const char* kind = "animator controller";
  static std::string NameOf(const AnimatorController& c) { return c.name(); }
};

}  // namespace engine
