// An animator controller file: parameters, states, transitions and clips with their curves.
#include "engine/anim/animator_controller.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("controller.json", data, size);
  engine::AnimatorController::LoadFile(path);
  return 0;
}
