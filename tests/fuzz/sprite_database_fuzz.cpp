// A sprite database ("database.xml"): strips, their frames and texture handles, read as
// the packed resources and as a downloaded stream are.
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/sprites/sprite_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string_view text = fuzz::Text(data, size);
  try {
    SpriteDatabase packed;
    packed.LoadFromConfig(text, nullptr);
  } catch (const SpriteDatabaseFormatError&) {
  }
  try {
    SpriteDatabase streamed;
    streamed.LoadFromAssetBundle(fuzz::Setup().dataDir() + "/stream", text, "stream");
    for (const auto& strip : streamed.SpriteStrips()) {
      streamed.GetSpriteStrip(strip->Name);
      for (const SpriteStripRectangle& frame : strip->Rectangles)
        if (frame.SpriteAssetName) streamed.GetTexturePath(*frame.SpriteAssetName);
    }
  } catch (const SpriteDatabaseFormatError&) {
  }
  return 0;
}
