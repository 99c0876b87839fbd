// Component and record types the core and asset tests register, with one field of every
// field kind, and helpers to build trees and compare JSON.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_event.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine::test {

// The values have a gap, 2 to 4, so a value cannot be mistaken for the position of its name in the
// list.
enum class Shade { Light = 0, Dark = 1, Deep = 5 };

// Registered as a record, not a component: it can be the value of a field but cannot stand as a
// component's "type" in a scene. It holds a reference and a list, so nested values of both kinds
// get covered too.
struct Slot {
  int count = 0;
  Ref<SceneObject> holder;
  std::vector<float> weights;
};

// Has a registered method besides its field, so tests can reach Add by name as well as value.
class Marker : public Component {
 public:
  int value = 0;
  void Add(int n) { value += n; }
};

// Derives from another registered component, so that inherited fields and references to a base
// type can be tested.
class FancyMarker : public Marker {
 public:
  std::string label;
};

// Scalar members have initial values, so a probe that was not filled in compares predictably.
class KindsProbe : public Behaviour {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Shade shade = Shade::Light;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Color color;
  Color32 color32;
  Quaternion q;
  std::vector<int> ints;
  std::vector<std::string> names;
  // Can be absent, which is different from holding 0.
  std::optional<float> maybe;
  Slot slot;
  std::vector<Slot> slots;
  Ref<SceneObject> object;
  Ref<Marker> marker;
  // Typed as the base class, unlike the Marker reference above, so it can point to components of
  // different types.
  Ref<Component> anyComponent;
  Ref<Transform> transformRef;
  std::vector<Ref<Marker>> markers;
  std::shared_ptr<Template> piece;
  std::shared_ptr<DataAsset> table;
  SceneEvent onTap;
};

// Not registered: Instantiate must skip it.
class Unlisted : public Component {};

// Uses the global registry unless given another one, so a test can also fill a registry of its
// own. Fixtures call it before each test, so it runs repeatedly on the global registry.
inline void RegisterTestTypes(TypeRegistry& r = TypeRegistry::Global()) {
  // Names and numbers are listed by hand and must be kept in step with the enum.
  r.Enum<Shade>("Shade", {{"Light", 0}, {"Dark", 1}, {"Deep", 5}});
  r.Record<Slot>("Slot")
      .Field("count", &Slot::count)
      .Field("holder", &Slot::holder)
      .Field("weights", &Slot::weights);
  r.Component<Marker>("Marker").Field("value", &Marker::value).Method("Add", &Marker::Add);
  // The second template argument names the base component; only the field that FancyMarker adds is
  // listed here.
  r.Component<FancyMarker, Marker>("FancyMarker").Field("label", &FancyMarker::label);
  // A member added to KindsProbe needs a line here too, or the registry does not know it.
  r.Component<KindsProbe, Behaviour>("KindsProbe")
      .Field("b", &KindsProbe::b)
      .Field("i", &KindsProbe::i)
      .Field("f", &KindsProbe::f)
      .Field("d", &KindsProbe::d)
      .Field("s", &KindsProbe::s)
      .Field("shade", &KindsProbe::shade)
      .Field("v2", &KindsProbe::v2)
      .Field("v3", &KindsProbe::v3)
      .Field("v4", &KindsProbe::v4)
      .Field("color", &KindsProbe::color)
      .Field("color32", &KindsProbe::color32)
      .Field("q", &KindsProbe::q)
      .Field("ints", &KindsProbe::ints)
      .Field("names", &KindsProbe::names)
      .Field("maybe", &KindsProbe::maybe)
      .Field("slot", &KindsProbe::slot)
      .Field("slots", &KindsProbe::slots)
      .Field("object", &KindsProbe::object)
      .Field("marker", &KindsProbe::marker)
      .Field("anyComponent", &KindsProbe::anyComponent)
      .Field("transformRef", &KindsProbe::transformRef)
      .Field("markers", &KindsProbe::markers)
      .Field("piece", &KindsProbe::piece)
      .Field("table", &KindsProbe::table)
      .Field("onTap", &KindsProbe::onTap);
}

// Numbers compare with a tolerance (floats go through float precision and Euler angles).
inline ::testing::AssertionResult JsonNear(const nlohmann::json& actual,
                                           const nlohmann::json& expected,
                                           const std::string& at = "") {
  // Builds the message only on a mismatch. It names the path to the differing node, such as
  // /children/0/layer, and prints both values there.
  auto fail = [&] {
    return ::testing::AssertionFailure()
           << "at '" << at << "': " << actual.dump() << " != " << expected.dump();
  };
  // Comes before the exact comparison so that 90 and 89.9995 count as equal, while 90 and 89.99
  // differ by more than 0.001 and fail. Integers and floats may be mixed, as both are read as
  // double.
  if (actual.is_number() && expected.is_number())
    return std::abs(actual.get<double>() - expected.get<double>()) <= 1e-3
               ? ::testing::AssertionSuccess()
               : fail();
  if (actual.is_array() && expected.is_array()) {
    // Must precede the loop, which indexes both arrays by the size of the first.
    if (actual.size() != expected.size()) return fail();
    for (size_t i = 0; i < actual.size(); ++i)
      if (auto r = JsonNear(actual[i], expected[i], at + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (actual.is_object() && expected.is_object()) {
    // With equal sizes, finding every expected key in the actual object proves that the key sets
    // match, so an extra key fails as well.
    if (actual.size() != expected.size()) return fail();
    for (auto& [key, value] : expected.items()) {
      // Guards the lookup below: indexing a const JSON object with a missing key is undefined
      // behaviour.
      if (!actual.contains(key)) return fail();
      if (auto r = JsonNear(actual[key], value, at + "/" + key); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans, nulls and values of different kinds must match exactly.
  return actual == expected ? ::testing::AssertionSuccess() : fail();
}

}  // namespace engine::test
