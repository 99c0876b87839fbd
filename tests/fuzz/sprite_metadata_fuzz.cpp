// A sprite stream's "metadata.xml", the index of where each frame image lies in
// "data.dat", and a read of every image it lists.
#include "engine/platform/paths.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/sprites/sprite_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::string folder = engine::Paths::PersistentDataPath() + "/stream";
  static const bool made = [&] {
    engine::Files::CreateDirectory(folder);
    // A small blob, so that ranges inside, across and past its end all occur.
    return engine::Files::WriteText(folder + "/data.dat", std::string(4096, 'x'));
  }();
  (void)made;
  fuzz::WriteScratch(folder + "/metadata.xml", data, size);
  try {
    SpriteBlob blob(folder);
    for (const auto& entry : blob.bundlesInfoByFullPath) blob.GetImageBytes(entry.first);
  } catch (const SpriteBlobIndexError&) {
  }
  return 0;
}
