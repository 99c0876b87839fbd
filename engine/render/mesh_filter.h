// MeshFilter: holds the mesh a MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  // Shared between filters; change a copy for one object alone.
  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace engine
