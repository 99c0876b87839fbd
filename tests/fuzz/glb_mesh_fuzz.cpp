// A binary glTF mesh as a package holds it: the container and JSON checks, then every
// accessor, view and index range. A mesh that loads must be one the renderer can draw.
#include <cstdlib>
#include <string>

#include "engine/assets/mesh_loaders.h"
#include "engine/render/mesh.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string error;
  auto mesh = engine::ReadGlbMesh({data, size}, "fuzz", error);
  if (mesh && !mesh->IsValid()) std::abort();
  return 0;
}
