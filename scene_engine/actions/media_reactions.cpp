/*
 * Plays and stops sounds, animations and video states on a target object, and fades sprites. The
 * delayed kinds share one Execute: it calls BeforeDelay, then Perform, either directly or from a
 * routine on the component that DelayHost names. The fades skip that path and hand FadeAlpha an
 * accessor to the alpha value. Failures are reported as skipped or logged, and the scene goes on.
 */
#include "scene_engine/actions/media_reactions.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_item.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/coroutine_proxy.h"

namespace {
// Gives null both for a missing target and for a missing component; Missing tells the two apart
// for the log.
template <class T>
T* On(const engine::Ref<engine::SceneObject>& target) {
  engine::SceneObject* t = target.get();
  return t ? t->GetComponent<T>() : nullptr;
}

std::string Missing(const engine::Ref<engine::SceneObject>& target, const char* component) {
  if (!target) return "its target is missing";
  return "its target \"" + target->name + "\" has no " + component;
}
}  // namespace

// BeforeDelay runs at once even when the rest waits. A delay of zero or less needs neither a host
// component nor shared ownership of the reaction; a real delay needs both, or the reaction is
// skipped.
void DelayedTargetReaction::Execute(SceneActionBase* sourceAction) {
  BeforeDelay();
  if (delay <= 0) {
    Perform(sourceAction);
    return;
  }
  engine::Behaviour* host = DelayHost();
  auto self = std::static_pointer_cast<DelayedTargetReaction>(weak_from_this().lock());
  if (!host || !self) {
    ReportSkipped(sourceAction, Missing(target, "component to host the delay"));
    return;
  }
  // The routine keeps the reaction (not its action) until the delay ends; the source is
  // only named in log lines, so it is not kept.
  host->StartRoutine(Delayed(self, nullptr, delay));
}

// After a delay the source is null, so each Perform has to cope with a null sourceAction.
engine::Routine DelayedTargetReaction::Delayed(std::shared_ptr<DelayedTargetReaction> self,
                                               SceneActionBase* sourceAction, float delay) {
  co_await engine::Seconds(delay);
  self->Perform(sourceAction);
}

void PlaySoundClip::Perform(SceneActionBase*) {
  if (engine::SceneObject* t = target.get()) AudioExtensions::PlaySound(t, SkipIfAlreadyPlayed);
}
// A delayed sound therefore needs an AudioItem on the target itself.
engine::Behaviour* PlaySoundClip::DelayHost() const {
  return On<AudioItem>(target);
}

void StopSoundClip::Perform(SceneActionBase*) {
  if (engine::SceneObject* t = target.get()) AudioExtensions::StopSound(t);
}
engine::Behaviour* StopSoundClip::DelayHost() const {
  return On<AudioItem>(target);
}

// The work is done here: building the reaction installs the hook, and nothing has to be executed
// for the sound to stop when the named animation comes up.
StopSoundClipOnAnimation::StopSoundClipOnAnimation(engine::Ref<engine::SceneObject> target,
                                                   std::string animationName)
    : target(target), animationName(std::move(animationName)) {
  auto* animator = On<SpriteAnimator>(target);
  if (!animator) {
    engine::Log::Error("Empty animator");
    return;
  }
  engine::Ref<SpriteAnimator> weakAnimator(animator);
  engine::Ref<engine::SceneObject> weakTarget = target;
  // Taken from the member, because the parameter of the same name has been moved from and no
  // longer holds the text.
  std::string name = this->animationName;
  // The hook copies what it needs: the animator may outlive this reaction.
  animator->AnimationChanged = [weakAnimator, weakTarget, name] {
    SpriteAnimator* a = weakAnimator.get();
    if (a && a->CurrentAnimationName() == name) AudioExtensions::StopSound(weakTarget.get());
  };
}

// Logs the request when it is made, before any delay and even if Perform then finds no animator.
void PlaySpriteAnimation::BeforeDelay() {
  engine::SceneObject* t = target.get();
  engine::Log::Info((t ? t->name : std::string()) + " " + animationName);
}

void PlaySpriteAnimation::Perform(SceneActionBase* sourceAction) {
  auto* animator = On<SpriteAnimator>(target);
  if (!animator) {
    ReportSkipped(sourceAction, Missing(target, "SpriteAnimator"));
    return;
  }
  animator->PlayAnimation(animationName, SkipIfAlreadyPlayed);
}
engine::Behaviour* PlaySpriteAnimation::DelayHost() const {
  return On<SpriteAnimator>(target);
}

// The Animator is looked up once, at construction; one added to the target later is not noticed.
PlayLegacyAnimation::PlayLegacyAnimation(engine::Ref<engine::SceneObject> target,
                                         std::string animationName, float delay)
    : DelayedTargetReaction(target, delay),
      animationName(std::move(animationName)),
      animator(On<engine::Animator>(target)) {}

void PlayLegacyAnimation::Perform(SceneActionBase* sourceAction) {
  engine::Animator* a = animator.get();
  if (!a) {
    ReportSkipped(sourceAction, Missing(target, "Animator"));
    return;
  }
  a->SetTrigger(animationName);
}
// The wait runs on the strip renderer, not on the Animator, so a delayed trigger needs both
// components on the target.
engine::Behaviour* PlayLegacyAnimation::DelayHost() const {
  return On<SpriteStripRenderer>(target);
}

void PlayVideoClip::Perform(SceneActionBase*) {
  if (auto* mesh = On<engine::MeshRenderer>(target)) mesh->SetEnabled(true);
  engine::Log::Error("Playing a clip is not implemented in the clip state machine; play a state.");
}
engine::Behaviour* PlayVideoClip::DelayHost() const {
  return On<VideoClipStateMachine>(target);
}

void PlayVideoClipState::Perform(SceneActionBase* sourceAction) {
  auto* machine = On<VideoClipStateMachine>(target);
  if (!machine) {
    ReportSkipped(sourceAction, Missing(target, "VideoClipStateMachine"));
    return;
  }
  // An unknown state name becomes a skip report, so a misspelt name in a scene does not throw out
  // of the action or the routine.
  try {
    machine->PlayState(stateName);
  } catch (const UnknownClipStateError&) {
    ReportSkipped(sourceAction, "no clip state \"" + stateName + "\"");
  }
}
engine::Behaviour* PlayVideoClipState::DelayHost() const {
  return On<VideoClipStateMachine>(target);
}

void StopVideoClip::Perform(SceneActionBase* sourceAction) {
  auto* machine = On<VideoClipStateMachine>(target);
  if (!machine) {
    ReportSkipped(sourceAction, Missing(target, "VideoClipStateMachine"));
    return;
  }
  machine->Stop();
  // The mesh is hidden once the machine has stopped; a target without a mesh renderer is simply
  // stopped.
  if (auto* mesh = On<engine::MeshRenderer>(target)) mesh->SetEnabled(false);
}
engine::Behaviour* StopVideoClip::DelayHost() const {
  return On<VideoClipStateMachine>(target);
}

// Fades the value behind `alpha` over about `duration` seconds. The accessor is asked again after
// every frame and returns null once the component is gone, which ends the fade; a pointer kept
// across the wait could dangle.
engine::Routine FadeAlpha(std::function<float*()> alpha, FadeMode mode, float duration) {
  float* a = alpha();
  if (!a) co_return;
  // Sets the end value at once and keeps the divisions below from dividing by zero.
  if (duration <= 0) {
    *a = mode == FadeMode::In ? 1.0f : 0.0f;
    co_return;
  }
  if (mode == FadeMode::In) {
    *a = 0;
    while (true) {
      a = alpha();
      if (!a) co_return;
      // The last twentieth is a jump to 1. With a duration of 2 s and frames of 0.02 s each step
      // adds 0.01, so the loop ends after about 95 frames, or 1.9 s.
      if (static_cast<double>(*a) >= 0.95) break;
      *a += engine::Time::deltaTime() / duration;
      co_await engine::NextFrame();
    }
    *a = 1;
  } else {
    // Fading out starts from the present alpha, unlike fading in, which restarts at 0. From 0.5
    // with a duration of 2 s it is over in about 0.9 s.
    while (true) {
      a = alpha();
      if (!a) co_return;
      if (static_cast<double>(*a) <= 0.05) break;
      *a -= engine::Time::deltaTime() / duration;
      co_await engine::NextFrame();
    }
    *a = 0;
  }
}

// The routine runs on the CoroutineProxy, so the target needs one beside its SpriteRenderer; if
// both are missing, the proxy is the one reported.
void FadeSpriteRenderer::Execute(SceneActionBase* sourceAction) {
  auto* proxy = On<CoroutineProxy>(target);
  auto* sprite = On<engine::SpriteRenderer>(target);
  if (!proxy || !sprite) {
    ReportSkipped(sourceAction, Missing(target, proxy ? "SpriteRenderer" : "CoroutineProxy"));
    return;
  }
  // The lambda keeps only this reference, so a running fade does not depend on the reaction
  // itself.
  engine::Ref<engine::SpriteRenderer> weak(sprite);
  proxy->StartRoutine(FadeAlpha(
      [weak]() -> float* {
        engine::SpriteRenderer* s = weak.get();
        return s ? &s->color.a : nullptr;
      },
      mode, duration));
}

void FadeSpriteStripRenderer::Execute(SceneActionBase* sourceAction) {
  auto* strip = On<SpriteStripRenderer>(target);
  if (!strip) {
    ReportSkipped(sourceAction, Missing(target, "SpriteStripRenderer"));
    return;
  }
  engine::Ref<SpriteStripRenderer> weak(strip);
  // The strip hosts its own fade, so no CoroutineProxy is needed here.
  strip->StartRoutine(FadeAlpha(
      [weak]() -> float* {
        SpriteStripRenderer* s = weak.get();
        return s ? &s->tint.a : nullptr;
      },
      mode, duration));
}
