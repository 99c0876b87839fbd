// Registers the audio component types (AudioManager, AudioItem, AudioMenuMusic,
// ButtonSoundEffect) with their scene fields and message methods.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAudioManagerTypes(engine::TypeRegistry& registry);
