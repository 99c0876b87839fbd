/*
 * Turns a JSON description into an AnimatorController and evaluates its curves. FromJson creates
 * an empty controller and lets AnimatorControllerReader fill it in a fixed order: parameters,
 * clips, states, default state, transitions. Names become vector indices on the way, so a list
 * must be complete before something refers to it. Errors are counted in the shared ReadContext,
 * and a count above zero at the end discards the whole controller. Half-read entries may therefore
 * stay in the lists during a load, but they never reach a caller. Afterwards the lookups, Evaluate
 * and SpriteAt only read what was stored.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <utility>

#include "engine/core/field_context.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The position of a name here is cast straight to AnimatorParameterType, and the type is cast back
// to an index for error texts. Order and count must match the enum: "Int" is at 2, so the Int
// enumerator must have the value 2.
const char* const kParameterTypes[] = {"Trigger", "Bool", "Int", "Float"};
// Cast to AnimatorConditionMode by position in the same way, so a new mode has to be inserted at
// the same place in both.
const char* const kConditionModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

// N is deduced from the array, so the tables above can grow without a separate count. The match is
// exact and case-sensitive; -1 means not found and must be tested before the result is cast to an
// enum.
template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

}  // namespace

// Reads one description; every fault goes to the ReadContext, which logs it with the
// JSON path. Reading goes on after an error so that one load reports them all.
class AnimatorControllerReader {
 public:
  // Both objects are held by reference and must outlive the reader.
  AnimatorControllerReader(AnimatorController& out, ReadContext& ctx) : out_(out), ctx_(ctx) {}

  void Read(const json& d) {
    if (!d.is_object()) {
      ctx_.Error("an animator controller is a JSON object, got " + ReadContext::KindOf(d));
      return;
    }
    // Unknown keys are only reported; reading continues with the known ones.
    CheckKeys(d, {"parameters", "clips", "states", "defaultState", "transitions"});
    // The order of these calls is what counts, not the order of the keys in the JSON. Curves need
    // nothing from the other lists, but states look up clips, and transitions look up both states
    // and parameters.
    if (const json* p = Member(d, "parameters", json::value_t::array)) ReadParameters(*p);
    if (const json* c = Member(d, "clips", json::value_t::array)) ReadClips(*c);
    if (const json* s = Member(d, "states", json::value_t::array)) ReadStates(*s);
    // Without a state there is nothing a default or a transition could point to, so stopping here
    // avoids a series of follow-up errors.
    if (out_.states_.empty()) {
      ctx_.Error("the controller has no states");
      return;
    }
    if (d.contains("defaultState")) {
      auto at = ctx_.At("defaultState");
      std::string name;
      detail::ReadString(d["defaultState"], name, ctx_);
      // When the key is absent, defaultState_ keeps its initial value. The lookup works only
      // because ReadStates has already run.
      int index = out_.FindState(name);
      if (index < 0)
        ctx_.Error("unknown state " + Quoted(name));
      else
        out_.defaultState_ = index;
    }
    if (const json* t = Member(d, "transitions", json::value_t::array)) ReadTransitions(*t);
  }

 private:
  // The member `key` when present and of the wanted kind; an error when it has another kind.
  const json* Member(const json& object, const char* key, json::value_t kind) {
    // An absent member gives null without an error, so lists are optional. A member that is
    // present but null has the wrong kind: "clips": null is reported, whereas leaving "clips" out
    // is not.
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    bool fits = it->type() == kind || (kind == json::value_t::number_float && it->is_number());
    if (!fits) {
      auto at = ctx_.At(key);
      ctx_.Error(std::string("expected ") +
                 (kind == json::value_t::array    ? "an array"
                  : kind == json::value_t::object ? "an object"
                                                  : "a value of another kind") +
                 ", got " + ReadContext::KindOf(*it));
      return nullptr;
    }
    // Points into the caller's JSON, so it is valid only while that document is alive and
    // unchanged.
    return &*it;
  }

  // Catches misspelt optional keys, which would otherwise silently leave a default in place: "lop"
  // on a state is reported instead of the state just not looping.
  void CheckKeys(const json& object, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) {
        auto at = ctx_.At(it.key());
        ctx_.Error("unknown key " + Quoted(it.key()));
      }
    }
  }

  bool RequireObject(const json& j, const char* what) {
    if (j.is_object()) return true;
    ctx_.Error(std::string("expected ") + what + " object, got " + ReadContext::KindOf(j));
    return false;
  }

  // A required, non-empty string member.
  bool ReadName(const json& object, const char* key, std::string& out) {
    // The path is extended before the presence check, so that "missing" is logged under the key
    // that should have been there.
    auto at = ctx_.At(key);
    if (!object.contains(key)) {
      ctx_.Error("missing");
      return false;
    }
    // The detail readers report failures to the context, so success is judged by comparing the
    // error count before and after. The same pattern is used throughout this class.
    int before = ctx_.errorCount();
    detail::ReadString(object[key], out, ctx_);
    if (ctx_.errorCount() != before) return false;
    if (out.empty()) {
      ctx_.Error("must not be empty");
      return false;
    }
    return true;
  }

  // An absent key leaves `out` as the caller initialised it, so the defaults are those of the
  // structs being filled.
  void ReadOptionalFloat(const json& object, const char* key, float& out) {
    if (!object.contains(key)) return;
    auto at = ctx_.At(key);
    detail::ReadFloat(object[key], out, ctx_);
  }
  void ReadOptionalBool(const json& object, const char* key, bool& out) {
    if (!object.contains(key)) return;
    auto at = ctx_.At(key);
    detail::ReadBool(object[key], out, ctx_);
  }

  // A parameter's position in the list is its identity from here on: conditions store that index.
  // Entries with errors are skipped, which shifts the later indices, but such a load returns no
  // controller anyway.
  void ReadParameters(const json& list) {
    auto at = ctx_.At("parameters");
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = ctx_.At(i);
      const json& p = list[i];
      if (!RequireObject(p, "a parameter")) continue;
      CheckKeys(p, {"name", "type", "default"});
      AnimatorParameter parameter;
      if (!ReadName(p, "name", parameter.name)) continue;
      // Names have to be unique because FindParameter stops at the first match; a second
      // declaration could never be reached.
      if (out_.FindParameter(parameter.name) >= 0) {
        auto n = ctx_.At("name");
        ctx_.Error("parameter " + Quoted(parameter.name) + " is declared twice");
        continue;
      }
      std::string type;
      if (!ReadName(p, "type", type)) continue;
      int t = IndexOf(kParameterTypes, type);
      if (t < 0) {
        auto n = ctx_.At("type");
        ctx_.Error("unknown parameter type " + Quoted(type) + " (Trigger, Bool, Int or Float)");
        continue;
      }
      parameter.type = static_cast<AnimatorParameterType>(t);
      if (p.contains("default")) {
        auto d = ctx_.At("default");
        // Whatever the type, the default ends up in one float: false and true become 0 and 1, an
        // int is converted. This lets conditions compare against a float threshold without a value
        // per type.
        switch (parameter.type) {
          case AnimatorParameterType::Trigger:
            ctx_.Error("a trigger has no default");
            break;
          case AnimatorParameterType::Bool: {
            bool b = false;
            detail::ReadBool(p["default"], b, ctx_);
            parameter.defaultValue = b ? 1.0f : 0.0f;
            break;
          }
          case AnimatorParameterType::Int: {
            int v = 0;
            detail::ReadInt(p["default"], v, ctx_);
            parameter.defaultValue = static_cast<float>(v);
            break;
          }
          case AnimatorParameterType::Float:
            detail::ReadFloat(p["default"], parameter.defaultValue, ctx_);
            break;
        }
      }
      out_.parameters_.push_back(std::move(parameter));
    }
  }

  // Builds each clip with its curves, its events in time order and its length. Curves or events
  // with errors are left out of the clip, and the clip itself is still added, so that a state
  // naming it does not cause a second, misleading "unknown clip" error.
  void ReadClips(const json& list) {
    auto at = ctx_.At("clips");
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = ctx_.At(i);
      const json& c = list[i];
      if (!RequireObject(c, "a clip")) continue;
      CheckKeys(c, {"name", "length", "curves", "events"});
      AnimationClip clip;
      if (!ReadName(c, "name", clip.name)) continue;
      for (auto& other : out_.clips_)
        if (other.name == clip.name) {
          auto n = ctx_.At("name");
          ctx_.Error("clip " + Quoted(clip.name) + " is declared twice");
        }
      // Collects the latest key or event time, which is the clip's length when none is given. With
      // a last key at 1.0 and an event at 1.5 the length is 1.5; with neither curves nor events it
      // stays 0.
      float end = 0;
      if (const json* curves = Member(c, "curves", json::value_t::array)) {
        auto ca = ctx_.At("curves");
        for (size_t k = 0; k < curves->size(); ++k) {
          auto ck = ctx_.At(k);
          AnimationCurve curve;
          if (ReadCurve((*curves)[k], curve)) {
            // back() is valid and is the curve's latest time, because ReadCurve returns true only
            // for a non-empty list of keys with non-decreasing times.
            end = std::max(end, curve.keys.back().time);
            clip.curves.push_back(std::move(curve));
          }
        }
      }
      if (const json* events = Member(c, "events", json::value_t::array)) {
        auto ea = ctx_.At("events");
        for (size_t k = 0; k < events->size(); ++k) {
          auto ek = ctx_.At(k);
          AnimationEvent event;
          if (ReadEvent((*events)[k], event)) {
            end = std::max(end, event.time);
            clip.events.push_back(std::move(event));
          }
        }
      }
      // The file may list events in any order, but they are delivered by time. The stable sort
      // keeps events with equal times in the order in which they were written.
      std::stable_sort(
          clip.events.begin(), clip.events.end(),
          [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      clip.length = end;
      if (c.contains("length")) {
        auto l = ctx_.At("length");
        // The -1 marks "not read": if ReadFloat fails and leaves it, the derived length stays and
        // the checks below are skipped. The is_number test keeps a value of the wrong kind from
        // being reported a second time as negative.
        float length = -1;
        detail::ReadFloat(c["length"], length, ctx_);
        if (c["length"].is_number() && !(length >= 0)) ctx_.Error("a length is not negative");
        if (length >= 0) {
          // A given length replaces the derived one, in both directions. With keys up to 1.0, a
          // length of 2 holds the last values for another second. Events must fit inside it, and
          // an event exactly at the end does; curve keys are not checked against it.
          clip.length = length;
          for (auto& e : clip.events)
            if (e.time > length) {
              ctx_.Error("an event at " + std::to_string(e.time) + " lies after the clip's end");
              // One error per clip is enough, since the events are sorted and the rest lie at
              // least as late.
              break;
            }
        }
      }
      out_.clips_.push_back(std::move(clip));
    }
  }

  // Reads all members even after an error and accepts the event only if none of them, unknown keys
  // aside, raised the count.
  bool ReadEvent(const json& e, AnimationEvent& event) {
    if (!RequireObject(e, "an event")) return false;
    CheckKeys(e, {"time", "function", "argument"});
    int before = ctx_.errorCount();
    {
      auto at = ctx_.At("time");
      if (!e.contains("time"))
        ctx_.Error("missing");
      else
        detail::ReadFloat(e["time"], event.time, ctx_);
      // Checked only when the time itself was read, to avoid two errors for one value. The negated
      // comparison also refuses NaN, which `event.time < 0` would let through.
      if (ctx_.errorCount() == before && !(event.time >= 0)) ctx_.Error("a time is not negative");
    }
    ReadName(e, "function", event.function);
    if (e.contains("argument")) {
      auto at = ctx_.At("argument");
      const json& a = e["argument"];
      // The integer test has to come first, because is_number is true for integers as well. So 3
      // is stored as an int and 3.0 as a float.
      if (a.is_number_integer())
        event.argument = a.get<int>();
      else if (a.is_number())
        event.argument = a.get<float>();
      else if (a.is_string())
        event.argument = a.get<std::string>();
      else if (a.is_boolean())
        event.argument = a.get<bool>();
      else
        ctx_.Error("an event argument is a number, a string or a bool, got " +
                   ReadContext::KindOf(a));
    }
    return ctx_.errorCount() == before;
  }

  // Maps a component letter to 0..3, or -1 for anything else. It does not know how many components
  // the property has, so callers check the upper bound: "w" gives 3, which is refused for
  // position, and "z" gives 2, which is refused for a Vector2.
  static int ChannelOf(const std::string& suffix, bool colour) {
    static const char* const kVector[] = {"x", "y", "z", "w"};
    static const char* const kColour[] = {"r", "g", "b", "a"};
    return colour ? IndexOf(kColour, suffix) : IndexOf(kVector, suffix);
  }

  // Fills target, channel and field of the curve from its property; false after an error.
  bool ReadProperty(AnimationCurve& curve) {
    // Splits at the first dot: "position.x" gives head "position" and rest "x". The built-in names
    // are tried first, so a component type called "position", "scale" or "rotation" could not be
    // addressed. Without a dot the whole vector is animated and channel is left as it was.
    const std::string& p = curve.property;
    size_t dot = p.find('.');
    std::string head = p.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : p.substr(dot + 1);
    if (head == "position" || head == "scale") {
      curve.target = head == "position" ? AnimationTarget::Position : AnimationTarget::Scale;
      if (dot == std::string::npos) return true;
      curve.channel = ChannelOf(rest, false);
      if (curve.channel < 0 || curve.channel > 2) {
        ctx_.Error("unknown property " + Quoted(p) + " (" + head + ".x, .y or .z)");
        return false;
      }
      return true;
    }
    if (head == "rotation") {
      curve.target = AnimationTarget::Rotation;
      if (dot == std::string::npos) return true;
      curve.channel = ChannelOf(rest, false);
      if (curve.channel < 0 || curve.channel > 2) {
        ctx_.Error("unknown property " + Quoted(p) + " (rotation.x, .y or .z)");
        return false;
      }
      return true;
    }
    // Compared with the whole property, not with head, since an active flag has no components.
    if (p == "active") {
      curve.target = AnimationTarget::Active;
      return true;
    }
    if (dot == std::string::npos || rest.empty()) {
      ctx_.Error("unknown property " + Quoted(p) +
                 " (position, scale, rotation, active or <Type>.<field>)");
      return false;
    }
    curve.target = AnimationTarget::Field;
    curve.typeName = head;
    // A field property has up to three parts, <Type>.<field>.<channel>; the last is optional and
    // selects one component.
    size_t dot2 = rest.find('.');
    curve.fieldName = rest.substr(0, dot2);
    std::string channel = dot2 == std::string::npos ? "" : rest.substr(dot2 + 1);
    // Type and field are checked while loading, so a wrong name shows up here with its JSON path
    // and not during playback. It also means a component type must be registered before
    // controllers that animate it are loaded.
    const TypeInfo* type = out_.registry_->Find(curve.typeName);
    if (!type || type->kind() != TypeInfo::Kind::Component) {
      ctx_.Error("unknown component type " + Quoted(curve.typeName));
      return false;
    }
    void* owner = nullptr;
    const FieldInfo* field = type->FindField(curve.fieldName, nullptr, &owner);
    if (!field) {
      ctx_.Error(curve.typeName + " has no field " + Quoted(curve.fieldName));
      return false;
    }
    using K = AnimationCurve::FieldKind;
    // The field's C++ type decides how keys are read and how many components there are. Supporting
    // another type needs a branch here as well as cases in ValueSize and, if it cannot be
    // interpolated, in Steps.
    const std::type_info& v = field->valueType();
    int size = 1;
    bool colour = false;
    if (v == typeid(float)) {
      curve.fieldKind = K::Float;
    } else if (v == typeid(int)) {
      curve.fieldKind = K::Int;
    } else if (v == typeid(bool)) {
      curve.fieldKind = K::Bool;
    } else if (v == typeid(Color)) {
      curve.fieldKind = K::Color;
      size = 4;
      colour = true;
    } else if (v == typeid(Vector2)) {
      curve.fieldKind = K::Vector2;
      size = 2;
    } else if (v == typeid(Vector3)) {
      curve.fieldKind = K::Vector3;
      size = 3;
    } else if (v == typeid(Vector4)) {
      curve.fieldKind = K::Vector4;
      size = 4;
    } else if (v == typeid(std::shared_ptr<Sprite>)) {
      curve.fieldKind = K::Sprite;
    } else {
      ctx_.Error("the field " + curve.typeName + "." + curve.fieldName +
                 " cannot be animated (float, int, bool, Color, Vector2/3/4 or sprite)");
      return false;
    }
    if (!channel.empty()) {
      // Fields with a single value have no channels, so any suffix on a float, int, bool or sprite
      // is an error. For a Color the letters are r, g, b, a: "g" gives channel 1, while "y" is
      // refused.
      curve.channel = size > 1 ? ChannelOf(channel, colour) : -1;
      if (curve.channel < 0 || curve.channel >= size) {
        ctx_.Error("unknown channel " + Quoted(channel) + " of " + curve.typeName + "." +
                   curve.fieldName);
        return false;
      }
    }
    return true;
  }

  // How many numbers a key of this curve holds (0 for a bool or a sprite).
  static int ValueSize(const AnimationCurve& c) {
    using K = AnimationCurve::FieldKind;
    // A selected channel makes each key a single number whatever the target; a negative channel
    // stands for the whole value.
    if (c.channel >= 0) return 1;
    switch (c.target) {
      case AnimationTarget::Position:
      case AnimationTarget::Scale:
      case AnimationTarget::Rotation:
        return 3;
      case AnimationTarget::Active:
        return 0;
      case AnimationTarget::Field:
        switch (c.fieldKind) {
          case K::Float:
          case K::Int:
            return 1;
          case K::Bool:
          case K::Sprite:
            return 0;
          case K::Color:
          case K::Vector4:
            return 4;
          case K::Vector2:
            return 2;
          case K::Vector3:
            return 3;
        }
    }
    return 1;
  }

  // Stores the key's value in the form the curve needs: a sprite in key.sprite, everything else in
  // key.value, with single numbers and bools in x. The curve's target, fieldKind and channel must
  // already be set by ReadProperty.
  void ReadKeyValue(const json& v, const AnimationCurve& curve, AnimationKey& key) {
    bool isBool = curve.target == AnimationTarget::Active ||
                  (curve.target == AnimationTarget::Field &&
                   curve.fieldKind == AnimationCurve::FieldKind::Bool && curve.channel < 0);
    if (curve.target == AnimationTarget::Field &&
        curve.fieldKind == AnimationCurve::FieldKind::Sprite) {
      // A null key is valid and leaves the sprite pointer empty.
      if (v.is_null()) return;
      if (!v.is_object() || !v.contains("asset")) {
        ctx_.Error("a sprite key is {\"asset\": name} or null, got " + ReadContext::KindOf(v));
        return;
      }
      // The cast is unchecked, so the type asked for in ResolveAsset must stay the same as the one
      // cast to.
      key.sprite = std::static_pointer_cast<Sprite>(
          ctx_.ResolveAsset(v, typeid(Sprite), AssetTraits<Sprite>::kind));
      return;
    }
    if (isBool) {
      if (v.is_boolean())
        key.value.x = v.get<bool>() ? 1.0f : 0.0f;
      else if (v.is_number())
        key.value.x = v.get<float>() != 0 ? 1.0f : 0.0f;
      else
        ctx_.Error("expected true, false or a number, got " + ReadContext::KindOf(v));
      return;
    }
    int size = ValueSize(curve);
    // A single number is written plainly, as in [0.5, 3]; only larger values go through
    // ReadFloats.
    if (size == 1) {
      detail::ReadFloat(v, key.value.x, ctx_);
      return;
    }
    float f[4] = {0, 0, 0, 1};
    bool colour = curve.target == AnimationTarget::Field &&
                  curve.fieldKind == AnimationCurve::FieldKind::Color;
    if (detail::ReadFloats(v, f, size, colour, ctx_)) key.value = Vector4(f[0], f[1], f[2], f[3]);
  }

  bool ReadCurve(const json& c, AnimationCurve& curve) {
    if (!RequireObject(c, "a curve")) return false;
    CheckKeys(c, {"path", "property", "interpolation", "keys"});
    int before = ctx_.errorCount();
    if (c.contains("path")) {
      auto at = ctx_.At("path");
      detail::ReadString(c["path"], curve.path, ctx_);
    }
    // Without a valid property the kind of the keys is unknown, so reading them would only produce
    // meaningless errors. That is why these two checks return at once while the other faults let
    // reading go on.
    if (!ReadName(c, "property", curve.property)) return false;
    {
      auto at = ctx_.At("property");
      if (!ReadProperty(curve)) return false;
    }
    if (c.contains("interpolation")) {
      auto at = ctx_.At("interpolation");
      std::string mode;
      detail::ReadString(c["interpolation"], mode, ctx_);
      // When the key is absent, the curve's initial interpolation stays. The is_string test below
      // avoids a second error for a value ReadString has already refused.
      if (mode == "Linear")
        curve.interpolation = AnimationInterpolation::Linear;
      else if (mode == "Constant")
        curve.interpolation = AnimationInterpolation::Constant;
      else if (c["interpolation"].is_string())
        ctx_.Error("unknown interpolation " + Quoted(mode) + " (Linear or Constant)");
    }
    auto at = ctx_.At("keys");
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) {
      ctx_.Error("a curve needs a non-empty array of keys");
      return false;
    }
    const json& keys = c["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
      auto ki = ctx_.At(i);
      const json& k = keys[i];
      const json* time = nullptr;
      const json* value = nullptr;
      if (k.is_array() && k.size() == 2) {
        time = &k[0];
        value = &k[1];
      } else if (k.is_object() && k.contains("time") && k.contains("value") && k.size() == 2) {
        time = &k["time"];
        value = &k["value"];
      } else {
        ctx_.Error("a key is [time, value] or {\"time\": t, \"value\": v}");
        continue;
      }
      AnimationKey key;
      int keyErrors = ctx_.errorCount();
      detail::ReadFloat(*time, key.time, ctx_);
      if (ctx_.errorCount() == keyErrors && !(key.time >= 0)) ctx_.Error("a time is not negative");
      // Evaluate and SpriteAt search the keys by binary search and need them sorted. Equal times
      // are allowed and make a jump: with keys [0,0], [1,0], [1,5], [2,5] the value is 0 just
      // before time 1 and 5 at time 1.
      if (!curve.keys.empty() && key.time < curve.keys.back().time)
        ctx_.Error("key times must not decrease");
      ReadKeyValue(*value, curve, key);
      // Added even after an error, so that the next key is compared with its real neighbour; the
      // error count then rejects the whole curve.
      curve.keys.push_back(std::move(key));
    }
    return ctx_.errorCount() == before;
  }

  // Reads states after clips, because a state stores the index of its clip, and before
  // transitions, which store indices of states. Transitions can thus name states in any order.
  void ReadStates(const json& list) {
    auto at = ctx_.At("states");
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = ctx_.At(i);
      const json& s = list[i];
      if (!RequireObject(s, "a state")) continue;
      CheckKeys(s, {"name", "clip", "speed", "loop"});
      AnimatorState state;
      if (!ReadName(s, "name", state.name)) continue;
      // ReadTransitions treats "Any" as a wildcard before it looks up names, so a state of that
      // name could never be the source of its own transitions.
      if (state.name == "Any") {
        auto n = ctx_.At("name");
        ctx_.Error("'Any' names every state in transitions; a state cannot be called so");
        continue;
      }
      if (out_.FindState(state.name) >= 0) {
        auto n = ctx_.At("name");
        ctx_.Error("state " + Quoted(state.name) + " is declared twice");
        continue;
      }
      // A missing or null clip is accepted and leaves the negative index that ClipOf turns into a
      // null pointer.
      if (s.contains("clip") && !s["clip"].is_null()) {
        std::string clip;
        if (ReadName(s, "clip", clip)) {
          for (size_t c = 0; c < out_.clips_.size(); ++c)
            if (out_.clips_[c].name == clip) state.clip = static_cast<int>(c);
          if (state.clip < 0) {
            auto n = ctx_.At("clip");
            ctx_.Error("unknown clip " + Quoted(clip));
          }
        }
      }
      ReadOptionalFloat(s, "speed", state.speed);
      ReadOptionalBool(s, "loop", state.loop);
      out_.states_.push_back(std::move(state));
    }
  }

  // Keeps only transitions read without errors, in file order, with their states and parameters as
  // indices.
  void ReadTransitions(const json& list) {
    auto at = ctx_.At("transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = ctx_.At(i);
      const json& t = list[i];
      if (!RequireObject(t, "a transition")) continue;
      CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"});
      int before = ctx_.errorCount();
      AnimatorTransition transition;
      std::string from, to;
      // "Any" skips the lookup and leaves `from` at its initial value. It is special only as a
      // source; as a target it fails the state lookup like any unknown name.
      if (ReadName(t, "from", from) && from != "Any") {
        transition.from = out_.FindState(from);
        if (transition.from < 0) {
          auto n = ctx_.At("from");
          ctx_.Error("unknown state " + Quoted(from));
        }
      }
      if (ReadName(t, "to", to)) {
        transition.to = out_.FindState(to);
        if (transition.to < 0) {
          auto n = ctx_.At("to");
          ctx_.Error("unknown state " + Quoted(to));
        }
      }
      ReadOptionalBool(t, "hasExitTime", transition.hasExitTime);
      ReadOptionalFloat(t, "exitTime", transition.exitTime);
      ReadOptionalBool(t, "canTransitionToSelf", transition.canTransitionToSelf);
      if (const json* conditions = Member(t, "conditions", json::value_t::array)) {
        auto ca = ctx_.At("conditions");
        for (size_t k = 0; k < conditions->size(); ++k) {
          auto ck = ctx_.At(k);
          AnimatorCondition condition;
          if (ReadCondition((*conditions)[k], condition))
            transition.conditions.push_back(condition);
        }
      }
      if (ctx_.errorCount() != before) continue;
      if (transition.conditions.empty() && !transition.hasExitTime) {
        // It would be taken at every frame.
        ctx_.Error("a transition needs a condition or an exit time");
        continue;
      }
      out_.transitions_.push_back(std::move(transition));
    }
  }

  bool ReadCondition(const json& c, AnimatorCondition& condition) {
    if (!RequireObject(c, "a condition")) return false;
    CheckKeys(c, {"parameter", "mode", "threshold"});
    std::string parameter, mode;
    if (!ReadName(c, "parameter", parameter) || !ReadName(c, "mode", mode)) return false;
    // Requires the parameters to be read already; the index is checked before it is used on
    // parameters_ below.
    condition.parameter = out_.FindParameter(parameter);
    if (condition.parameter < 0) {
      auto at = ctx_.At("parameter");
      ctx_.Error("unknown parameter " + Quoted(parameter));
      return false;
    }
    int m = IndexOf(kConditionModes, mode);
    auto at = ctx_.At("mode");
    if (m < 0) {
      ctx_.Error("unknown condition mode " + Quoted(mode) +
                 " (If, IfNot, Greater, Less, Equals or NotEqual)");
      return false;
    }
    condition.mode = static_cast<AnimatorConditionMode>(m);
    AnimatorParameterType type = out_.parameters_[condition.parameter].type;
    // Triggers and bools are flags and go only with If and IfNot; Int and Float go only with the
    // four comparing modes. A Bool with "Equals" is refused, and so is an Int with "If".
    bool flag = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
    bool flagMode = condition.mode == AnimatorConditionMode::If ||
                    condition.mode == AnimatorConditionMode::IfNot;
    if (flag != flagMode) {
      ctx_.Error("mode " + Quoted(mode) + " does not fit the " +
                 kParameterTypes[static_cast<int>(type)] + " parameter " + Quoted(parameter));
      return false;
    }
    if (c.contains("threshold")) {
      auto th = ctx_.At("threshold");
      if (flag) {
        ctx_.Error("If and IfNot take no threshold");
        return false;
      }
      int before = ctx_.errorCount();
      detail::ReadFloat(c["threshold"], condition.threshold, ctx_);
      if (ctx_.errorCount() != before) return false;
    }
    return true;
  }

  AnimatorController& out_;
  ReadContext& ctx_;
};

Vector4 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return {};
  // These two returns also protect the search: past them `time` lies strictly between the first
  // and last key, so upper_bound finds neither begin() nor end(), and both `next` and `next - 1`
  // can be dereferenced.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The last key at or before `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  // Stepped curves hold the earlier key until the next one is reached. The time comparison keeps
  // the division below from dividing by zero.
  if (Steps() || b.time <= a.time) return a.value;
  float f = (time - a.time) / (b.time - a.time);
  return Vector4(a.value.x + (b.value.x - a.value.x) * f, a.value.y + (b.value.y - a.value.y) * f,
                 a.value.z + (b.value.z - a.value.z) * f, a.value.w + (b.value.w - a.value.w) * f);
}

// Sprites are never blended: the last key at or before `time` applies, and before the first key
// the first sprite does. The result is a reference into the keys, or to a static empty pointer
// when there are none, so it must not be kept beyond the curve.
const std::shared_ptr<Sprite>& AnimationCurve::SpriteAt(float time) const {
  static const std::shared_ptr<Sprite> none;
  if (keys.empty()) return none;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  if (next == keys.begin()) return keys.front().sprite;
  return (next - 1)->sprite;
}

// On/off values and sprites have nothing between two keys, so they step even if the file says
// Linear. Int fields are not among them: a Linear int curve evaluates to fractions, and whoever
// writes the field has to convert them.
bool AnimationCurve::Steps() const {
  if (interpolation == AnimationInterpolation::Constant) return true;
  if (target == AnimationTarget::Active) return true;
  return target == AnimationTarget::Field &&
         (fieldKind == FieldKind::Bool || fieldKind == FieldKind::Sprite);
}

// Returns a complete controller or null, never a partial one. Without a registry the global one is
// used; the controller keeps only a pointer to it, so a registry passed in must outlive its use.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& description,
                                                                 std::string name, std::string file,
                                                                 AssetContext* assets,
                                                                 const TypeRegistry* registry) {
  std::shared_ptr<AnimatorController> controller(new AnimatorController());
  controller->name_ = std::move(name);
  // Copied here because the string is moved into the context two lines below; swapping the two
  // would leave file_ with a moved-from string.
  controller->file_ = file;
  controller->registry_ = registry ? registry : &TypeRegistry::Global();
  ReadContext ctx(*controller->registry_, std::move(file), assets);
  AnimatorControllerReader(*controller, ctx).Read(description);
  if (ctx.errorCount() > 0) return nullptr;
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 AssetContext* assets) {
  std::optional<nlohmann::json> description = SceneDescription::ParseFile(path);
  if (!description) return nullptr;
  // The controller is named after the file without its last extension: "anim/door.controller.json"
  // gives "door.controller".
  return FromJson(*description, std::filesystem::path(path).stem().string(), path, assets);
}

// The index also addresses the animator's own values, which it keeps one per parameter. -1 means
// unknown, which callers must test before indexing.
int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Takes the bare state name; a "Base Layer." prefix is not removed here and would not match.
int AnimatorController::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::ClipOf(int state) const {
  // Accepts any index, including the -1 an animator has before it enters a state. Null therefore
  // means either no such state or a state without a clip. The pointer refers into clips_ and is
  // valid only as long as the controller.
  if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
  int clip = states_[state].clip;
  return clip >= 0 ? &clips_[clip] : nullptr;
}

// Gives 0 for an unknown state, a state without a clip and a clip of zero length alike, so test
// the result before dividing by it.
float AnimatorController::LengthOf(int state) const {
  const AnimationClip* clip = ClipOf(state);
  return clip ? clip->length : 0.0f;
}

}  // namespace engine
