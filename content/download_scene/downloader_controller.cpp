/*
 * Turns taps on the screen into reactions of the scene's props. Start registers one tap
 * recognizer, whose event leads to OnTap; OnDestroy takes it out again. A tap is converted to a
 * world point and tested against each active prop's collider, and every prop hit plays its
 * animation and a sound.
 */
#include "content/download_scene/downloader_controller.h"

#include "engine/anim/animator.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "frame/audio/audio_extensions.h"

void DownloaderController::Start() {
  if (tapRecognizer_) return;
  tapRecognizer_ = std::make_shared<engine::TapRecognizer>();
  tapRecognizer_->gestureRecognizedEvent.Add(*this, [this](engine::TapRecognizer& r) { OnTap(r); });
  engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer_, this);
}

void DownloaderController::OnDestroy() {
  if (!tapRecognizer_) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer_.get());
  // The handler captures this object, so it must not outlive it.
  tapRecognizer_->gestureRecognizedEvent.RemoveAll();
  tapRecognizer_.reset();
}

void DownloaderController::OnTap(engine::TapRecognizer& recognizer) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector2 screen = recognizer.touchLocation();
  const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  const engine::Vector2 point(world.x, world.y);
  for (const auto& ref : props) {
    engine::SceneObject* prop = ref.get();
    if (!prop || !prop->activeInHierarchy()) continue;
    auto* collider = prop->GetComponent<engine::Collider2D>();
    if (!collider || !collider->enabled() || !collider->OverlapPoint(point)) continue;
    // A disabled collider is skipped above, so a prop reacts once until something enables it
    // again.
    collider->SetEnabled(false);
    if (auto* animator = prop->GetComponent<engine::Animator>()) animator->SetTrigger("Activate");
    AudioExtensions::PlaySound(AudioOk.get(), false);
  }
}
