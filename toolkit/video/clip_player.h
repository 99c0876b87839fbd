// ClipPlayer: what VideoClipStateMachine needs of one of its two players (the video player
// and the renderer that shows it). EngineClipPlayer is the real one; tests script a fake.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

class ClipPlayer {
 public:
  virtual ~ClipPlayer() = default;

  // Compared as an exact string by the machine.
  virtual std::string url() const = 0;
  virtual void SetUrl(const std::string& url) = 0;
  virtual bool isLooping() const = 0;
  virtual void SetLooping(bool looping) = 0;
  // Prepare-completed is raised in a later frame.
  virtual void Prepare() = 0;
  virtual bool isPrepared() const = 0;
  virtual bool isPlaying() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void SetTime(double seconds) = 0;
  // The index of the frame in the picture; -1 until the first frame is there.
  virtual long frame() const = 0;

  virtual void SetRendererEnabled(bool enabled) = 0;
  virtual bool rendererEnabled() const = 0;

  // Each player has one listener of each kind; setting another replaces it.
  virtual void SetPrepareCompletedListener(std::function<void()> listener) = 0;
  virtual void SetLoopPointReachedListener(std::function<void()> listener) = 0;
};

// Makes the player for a scene object; null (after an error log) when the object lacks
// what a player needs.
using ClipPlayerFactory = std::function<std::unique_ptr<ClipPlayer>(engine::SceneObject&)>;
