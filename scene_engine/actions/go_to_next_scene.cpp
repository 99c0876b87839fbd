/*
 * Ends the scene: Execute settles the fade targets, runs the fade as a routine on a component of
 * the first target, and the routine then calls EndScene. With no usable host for the routine,
 * EndScene is called directly. The chime reaction picks its sound object at construction and
 * leaves the playing to its base class.
 */
#include "scene_engine/actions/go_to_next_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "frame/audio/audio_item.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {
// Serves both as the alpha taken off per step and as the seconds between steps.
constexpr float kFadeStep = 0.1f;
// Half a step above zero, so rounding cannot add a step: after nine steps alpha is about 0.1 and
// the fade goes on, after the tenth it is about 0 and it stops.
constexpr float kFadeEnd = 0.05f;

// With an episode host its chime is taken as it is, even if unset; the search by name is only for
// scenes without a host.
engine::SceneObject* FindChime() {
  if (auto* host = engine::FindObjectOfType<InteractiveEpisodeManager>())
    return host->endSceneChime.get();
  for (AudioItem* item : engine::FindObjectsOfType<AudioItem>())
    if (item->sceneObject().name == "EndSceneChime") return &item->sceneObject();
  return nullptr;
}
}  // namespace

PlayEndSceneSoundClip::PlayEndSceneSoundClip(float delay) : PlaySoundClip(FindChime(), delay) {}

GoToNextScene::GoToNextScene(std::function<Targets()> provider, std::string nextLevelName)
    : fadeTargetsProvider(std::move(provider)), nextLevelName(std::move(nextLevelName)) {}

GoToNextScene::GoToNextScene(std::string nextLevelName, Targets fadeTargets)
    : fadeTargets(std::move(fadeTargets)), nextLevelName(std::move(nextLevelName)) {}

void GoToNextScene::Execute(SceneActionBase*) {
  if (!fadeTargets) fadeTargets = fadeTargetsProvider ? fadeTargetsProvider() : Targets();
  engine::Behaviour* host = nullptr;
  if (!fadeTargets->empty())
    if (engine::SceneObject* first = fadeTargets->front().get()) {
      // Only the first target is asked for a host; the others are still faded.
      host = first->GetComponent<SpriteStripRenderer>();
      if (!host) host = first->GetComponent<VideoClipStateMachine>();
    }
  auto self = std::static_pointer_cast<GoToNextScene>(weak_from_this().lock());
  // A host that cannot run routines (its object is switched off) would leave the scene
  // stuck: end at once instead.
  if (host && self && host->sceneObject().activeInHierarchy()) {
    host->StartRoutine(Fade(self));
    return;
  }
  EndScene();
}

engine::Routine GoToNextScene::Fade(std::shared_ptr<GoToNextScene> self) {
  while (self->currentAlpha > kFadeEnd) {
    self->currentAlpha -= kFadeStep;
    for (const auto& target : *self->fadeTargets)
      if (engine::SceneObject* t = target.get())
        if (auto* strip = t->GetComponent<SpriteStripRenderer>())
          strip->tint.a = self->currentAlpha;
    co_await engine::Seconds(kFadeStep);
  }
  self->EndScene();
}

void GoToNextScene::EndScene() {
  auto* host = engine::FindObjectOfType<InteractiveEpisodeManager>();
  if (!host) {
    if (!nextLevelName.empty()) engine::SceneManager::LoadScene(nextLevelName);
    engine::Log::Info("FAKE GO TO NEXT SCENE!");
    return;
  }
  engine::Log::Info("Found an episode manager! GO TO NEXT SCENE!");
  // A second ending while the host already moves on would record the scene twice.
  if (!host->loading()) {
    // Scores are recorded before the host is asked to move on, while this scene's manager can
    // still be found.
    if (SceneManagerBase* scene = SceneManagerBase::CurrentSceneManager())
      scene->RegisterChildStats(false);
    else
      engine::Log::Error("GoToNextScene: no scene manager is running; nothing is recorded.");
  }
  host->LoadNextScene();
}
