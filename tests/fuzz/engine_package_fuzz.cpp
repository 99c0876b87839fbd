// An engine package as downloaded: the zip archive, its manifest, and every asset it lists
// loaded as each kind a scene could ask for.
#include <typeindex>

#include "engine/anim/animator_controller.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  auto bundle = engine::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size));
  if (!bundle) return 0;
  static const std::type_index kKinds[] = {
      typeid(engine::Template), typeid(engine::DataAsset), typeid(engine::TextAsset),
      typeid(engine::Texture),  typeid(engine::AudioClip), typeid(engine::AnimatorController)};
  for (const std::string& name : bundle->GetAllAssetNames())
    for (std::type_index kind : kKinds) bundle->LoadAssetOfKind(kind, name);
  bundle->Unload(true);
  return 0;
}
