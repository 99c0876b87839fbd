/*
 * Finds the AudioSource behind a component or scene object and starts or stops it, treating a
 * missing argument and a missing source alike.
 */
#include "frame/audio/audio_extensions.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"

namespace {

void Play(engine::AudioSource* source, bool skipIfAlreadyPlaying) {
  // The lookups report a missing source as null, so this one test covers it for both PlaySound
  // overloads.
  if (!source) return;
  if (skipIfAlreadyPlaying && source->isPlaying()) return;
  source->Play();
}

engine::AudioSource* SourceOf(engine::Component* component) {
  if (!component) return nullptr;
  // A source passed in directly is used as it is; on an object with several sources, the lookup
  // below could pick a different one.
  if (auto* source = dynamic_cast<engine::AudioSource*>(component)) return source;
  return component->GetComponent<engine::AudioSource>();
}

}  // namespace

void AudioExtensions::PlaySound(engine::Component* component, bool skipIfAlreadyPlaying) {
  Play(SourceOf(component), skipIfAlreadyPlaying);
}

void AudioExtensions::PlaySound(engine::SceneObject* object, bool skipIfAlreadyPlaying) {
  if (object) Play(object->GetComponent<engine::AudioSource>(), skipIfAlreadyPlaying);
}

void AudioExtensions::StopSound(engine::Component* component) {
  if (engine::AudioSource* source = SourceOf(component)) source->Stop();
}

void AudioExtensions::StopSound(engine::SceneObject* object) {
  if (!object) return;
  if (auto* source = object->GetComponent<engine::AudioSource>()) source->Stop();
}
