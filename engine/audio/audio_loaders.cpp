/*
 * Connects AudioClip::Decode to the resource and package loaders, and describes AudioSource to the
 * type registry. Both loader routes hand over the complete file bytes and leave format detection
 * and decode errors to Decode.
 */
#include "engine/audio/audio_loaders.h"

#include <typeindex>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"

namespace engine {

void RegisterAudioLoaders() {
  Resources::SetLoader(
      typeid(AudioClip),
      [](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // A .wav hides an .ogg of the same name, even when the .wav fails to decode.
        for (const char* ext : {".wav", ".ogg"}) {
          if (!Files::FileExists(file + ext)) continue;
          std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(file + ext);
          if (!bytes) {
            Log::Error("Audio clip '" + path + "' cannot be read");
            return nullptr;
          }
          // Decode looks at the leading bytes, not at the extension, so OGG data in a .wav file
          // still loads.
          return AudioClip::Decode(*bytes, name);
        }
        return nullptr;
      });
  AssetBundle::SetLoader(typeid(AudioClip), "AudioClip",
                         [](AssetBundle&, const AssetBundle::Entry& entry,
                            std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
                           return AudioClip::Decode(bytes, entry.name);
                         });
}

void RegisterAudioTypes(TypeRegistry& registry) {
  // The strings are the names given to the registry, separate from the member names, so renaming a
  // member need not change them.
  registry.Component<AudioSource, Behaviour>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
