// A probe component with animatable fields and event methods, and a helper that builds
// controllers from JSON text, shared by the animator tests.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim_types.h"
#include "engine/core/behaviour.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace engine::anim_test {

// One list for all source files that include this header, because the variable is inline. Entries
// pile up in call order until a test clears them.
inline std::vector<std::string> g_events;

// The fields cover several value types a curve may drive, plus a string, which the controller
// refuses to animate. The methods leave a trace in g_events, so a test can tell which events fired
// and in what order.
class AnimProbe : public Behaviour {
 public:
  float level = 0;
  int frame = 0;
  bool lit = false;
  Color tint = Color::white();
  Vector2 offset;
  std::string label;
  std::shared_ptr<Sprite> picture;

  void Ping() { g_events.push_back("Ping"); }
  void Mark(const std::string& s) { g_events.push_back(s); }
  // The cast cuts off the fraction: 2.9 is recorded as "Value 2".
  void Value(float v) { g_events.push_back("Value " + std::to_string(static_cast<int>(v))); }
  void Boom() {
    g_events.push_back("Boom");
    throw std::runtime_error("boom");
  }
  // Records first, because the probe goes away with its object; no member may be used after the
  // destroy call.
  void Vanish() {
    g_events.push_back("Vanish");
    DestroyImmediate(&sceneObject());
  }
  void StopAnimator() {
    g_events.push_back("StopAnimator");
    GetComponent<Animator>()->SetEnabled(false);
  }
};

// Curves and events find the probe through these names, for example "AnimProbe.level", so a new
// field or method needs an entry here too.
inline void RegisterProbe() {
  RegisterAnimTypes(TypeRegistry::Global());
  TypeRegistry::Global()
      .Component<AnimProbe, Behaviour>("AnimProbe")
      .Field("level", &AnimProbe::level)
      .Field("frame", &AnimProbe::frame)
      .Field("lit", &AnimProbe::lit)
      .Field("tint", &AnimProbe::tint)
      .Field("offset", &AnimProbe::offset)
      .Field("label", &AnimProbe::label)
      .Field("picture", &AnimProbe::picture)
      .Method("Ping", &AnimProbe::Ping)
      .Method("Mark", &AnimProbe::Mark)
      .Method("Value", &AnimProbe::Value)
      .Method("Boom", &AnimProbe::Boom)
      .Method("Vanish", &AnimProbe::Vanish)
      .Method("StopAnimator", &AnimProbe::StopAnimator);
}

// Gives a null controller when the content is faulty, with the errors logged under "test.json".
// Text that is not JSON at all throws from parse before the controller code is reached.
inline std::shared_ptr<AnimatorController> MakeController(const std::string& text,
                                                          AssetContext* assets = nullptr) {
  return AnimatorController::FromJson(nlohmann::json::parse(text), "test", "test.json", assets);
}

}  // namespace engine::anim_test
