// Makes audio clips loadable from the packed resources ("<path>.wav" or "<path>.ogg") and
// from packages (manifest type "AudioClip"), and AudioSource placeable in scenes. Call both
// once at start-up.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterAudioLoaders();
// AudioSource with its fields clip ({"asset": name}), volume, loop and playOnAwake.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
