// Light: what the lit shaders are lit by. The render pass takes, for the whole frame, the
// first enabled directional light and adds up every enabled ambient light; without a
// directional light lit surfaces get the ambient alone, without any light they draw black.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// The lighting of one frame as the devices receive it.
struct SceneLighting {
  // The direction the light travels in, in world space (unit length); zero without one.
  Vector3 direction = Vector3::zero();
  Color color = Color(0, 0, 0, 1);    // colour times intensity
  Color ambient = Color(0, 0, 0, 1);  // sum of the ambient lights
};

class Light : public Behaviour {
 public:
  enum class LightType {
    Directional = 1,  // shines along the object's forward (+z) axis
    Ambient = 2,      // lights every surface alike, from no direction
  };

  Light();

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  // The lighting made of the enabled lights on active objects of the loaded scenes.
  static SceneLighting Current();
  static int EnabledListId();
};

}  // namespace engine
