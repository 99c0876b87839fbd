// EngineClipPlayer: the ClipPlayer of a scene object with an engine VideoPlayer and the
// MeshRenderer that shows it.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/video/video_player.h"
#include "toolkit/video/clip_player.h"

class EngineClipPlayer : public ClipPlayer {
 public:
  // Gives the renderer a new material with `shaderName`. Null, after an error log, when
  // the object lacks a VideoPlayer or a MeshRenderer.
  static std::unique_ptr<ClipPlayer> Make(engine::SceneObject& object,
                                          const std::string& shaderName);

  EngineClipPlayer(engine::VideoPlayer& player, engine::MeshRenderer& renderer);
  ~EngineClipPlayer() override;

  std::string url() const override;
  void SetUrl(const std::string& url) override;
  bool isLooping() const override;
  void SetLooping(bool looping) override;
  void Prepare() override;
  bool isPrepared() const override;
  bool isPlaying() const override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  void SetTime(double seconds) override;
  long frame() const override;
  void SetRendererEnabled(bool enabled) override;
  bool rendererEnabled() const override;
  void SetPrepareCompletedListener(std::function<void()> listener) override;
  void SetLoopPointReachedListener(std::function<void()> listener) override;

  engine::VideoPlayer* videoPlayer() const { return player_.get(); }
  engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }

 private:
  engine::Ref<engine::VideoPlayer> player_;
  engine::Ref<engine::MeshRenderer> renderer_;
  int prepareListener_ = 0;
  int loopListener_ = 0;
};
