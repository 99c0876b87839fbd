/*
 * Adapts an engine video player and mesh renderer to the ClipPlayer interface. Both are held
 * through Refs and not owned, so each forwarding call tests its Ref first: without a target,
 * setters do nothing and getters give a neutral value such as false or an empty url. Engine events
 * reach the outside through one stored listener id per event.
 */
#include "toolkit/video/engine_clip_player.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

std::unique_ptr<ClipPlayer> EngineClipPlayer::Make(engine::SceneObject& object,
                                                   const std::string& shaderName) {
  auto* player = object.GetComponent<engine::VideoPlayer>();
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (!player || !renderer) {
    engine::Log::Error(
        "The video clip player \"" + object.name + "\" needs a VideoPlayer and a MeshRenderer",
        &object);
    return nullptr;
  }
  // Each call makes its own material, so the two players of a state machine do not share one.
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(shaderName));
  material->name = shaderName;
  renderer->sharedMaterial = material;
  // Makes the video draw through the renderer's material, which is why the material is set up here
  // as well.
  player->renderMode = engine::VideoRenderMode::MaterialOverride;
  return std::make_unique<EngineClipPlayer>(*player, *renderer);
}

EngineClipPlayer::EngineClipPlayer(engine::VideoPlayer& player, engine::MeshRenderer& renderer)
    : player_(&player), renderer_(&renderer) {}

// The engine player can outlive this adapter, so its listeners are taken off here; otherwise it
// would go on calling them.
EngineClipPlayer::~EngineClipPlayer() {
  if (auto* p = player_.get()) {
    p->prepareCompleted.Remove(prepareListener_);
    p->loopPointReached.Remove(loopListener_);
  }
}

std::string EngineClipPlayer::url() const {
  return player_ ? player_->url : std::string();
}
void EngineClipPlayer::SetUrl(const std::string& url) {
  if (player_) player_->url = url;
}
bool EngineClipPlayer::isLooping() const {
  return player_ && player_->isLooping;
}
void EngineClipPlayer::SetLooping(bool looping) {
  if (player_) player_->isLooping = looping;
}
void EngineClipPlayer::Prepare() {
  if (player_) player_->Prepare();
}
bool EngineClipPlayer::isPrepared() const {
  return player_ && player_->isPrepared();
}
bool EngineClipPlayer::isPlaying() const {
  return player_ && player_->isPlaying();
}
void EngineClipPlayer::Play() {
  if (player_) player_->Play();
}
void EngineClipPlayer::Pause() {
  if (player_) player_->Pause();
}
void EngineClipPlayer::Stop() {
  if (player_) player_->Stop();
}
void EngineClipPlayer::SetTime(double seconds) {
  if (player_) player_->SetTime(seconds);
}
// The fallback of -1 equals the value before the first frame, so code waiting for frame() >= 0
// keeps waiting when the player is gone.
long EngineClipPlayer::frame() const {
  return player_ ? player_->frame() : -1;
}
void EngineClipPlayer::SetRendererEnabled(bool enabled) {
  if (renderer_) renderer_->SetEnabled(enabled);
}
bool EngineClipPlayer::rendererEnabled() const {
  return renderer_ && renderer_->enabled();
}

// Removing the former id before adding keeps a single listener. The wrapper drops the engine's
// player argument, and listener must hold a callable, because calling an empty std::function
// throws. With no player the listener is discarded.
void EngineClipPlayer::SetPrepareCompletedListener(std::function<void()> listener) {
  if (!player_) return;
  player_->prepareCompleted.Remove(prepareListener_);
  prepareListener_ =
      player_->prepareCompleted.Add([call = std::move(listener)](engine::VideoPlayer&) { call(); });
}

// Follows the same replace-then-add order with its own id, so changing this listener leaves the
// prepare one in place.
void EngineClipPlayer::SetLoopPointReachedListener(std::function<void()> listener) {
  if (!player_) return;
  player_->loopPointReached.Remove(loopListener_);
  loopListener_ =
      player_->loopPointReached.Add([call = std::move(listener)](engine::VideoPlayer&) { call(); });
}
