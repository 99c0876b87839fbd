// QuadMesh: gives the MeshFilter on its object (added when missing) a quad of `size` world
// units centred on the object, uv 0..1 with v up, at creation. For scene files, which
// cannot describe a mesh: a video screen, a plain panel.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine {

class QuadMesh : public Behaviour {
 public:
  Vector2 size{100, 100};

  void Awake() override;
};

}  // namespace engine
