// An image file (PNG or JPEG, chosen by its header) decoded. Built twice, as the PNG and
// the JPEG harness, each with its own seeds.
#include "engine/render/image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  engine::DecodeImage({data, size});
  return 0;
}
