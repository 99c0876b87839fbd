// AudioExtensions: starts and stops the sound source of a component or scene object. The
// way every screen and scene plays its sounds; without a source it does nothing, silently.
#pragma once

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

class AudioExtensions {
 public:
  AudioExtensions() = delete;

  // The source is the component itself when it is an AudioSource, else the AudioSource on
  // its object. Plays from the start of the clip (a playing source restarts) unless
  // `skipIfAlreadyPlaying` is set and the source is playing. Null does nothing.
  static void PlaySound(engine::Component* component, bool skipIfAlreadyPlaying = false);
  // The same for the AudioSource on `object`.
  static void PlaySound(engine::SceneObject* object, bool skipIfAlreadyPlaying = false);

  // Stops the component itself when it is an AudioSource, else the source on its object.
  static void StopSound(engine::Component* component);
  static void StopSound(engine::SceneObject* object);
};
