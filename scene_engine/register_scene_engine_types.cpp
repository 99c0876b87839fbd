/*
 * Describes the scene engine's components to the type registry. Each entry ties a string name to a
 * C++ type and its base, and lists the members that can be reached by name. Everything is
 * registered in one pass over the registry passed in, and a lookup by one of these names works
 * only after that pass.
 */
#include "scene_engine/register_scene_engine_types.h"

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/behaviours/camera_drag_360.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "scene_engine/behaviours/scene_behaviours.h"
#include "scene_engine/host/cartoon_manager_new.h"
#include "scene_engine/host/host_controls.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "scene_engine/voice/voice_recorder.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/ui_window.h"

// The strings are what stored data can refer to, so a C++ member may be renamed freely while its
// string stays as it is. A derived type's entry lists its own members and leaves the inherited
// ones to the entry of its base.
void RegisterSceneEngineTypes(engine::TypeRegistry& registry) {
  using engine::Behaviour;

  // Maps each mode name to its number. The numbers are written out by hand, so a change to the
  // enum has to be repeated here.
  registry.Enum<CinemaBandsScript::Mode>(
      "CinemaBandsScript.Mode", {{"Auto", 0}, {"Vertical", 1}, {"Horizontal", 2}, {"Both", 3}});
  registry.Component<CinemaBandsScript, Behaviour>("CinemaBandsScript")
      .Field("mode", &CinemaBandsScript::mode)
      .Field("top", &CinemaBandsScript::top)
      .Field("bottom", &CinemaBandsScript::bottom)
      .Field("left", &CinemaBandsScript::left)
      .Field("right", &CinemaBandsScript::right)
      .Field("startWithEnter", &CinemaBandsScript::startWithEnter);

  // Not the same as BaseSceneManager below: this one manages a single scene's content, and the
  // episode host reaches it through CurrentSceneManager, while BaseSceneManager is the base of the
  // hosts.
  registry.Component<SceneManagerBase, Behaviour>("SceneManagerBase")
      .Field("missTapPrefab", &SceneManagerBase::missTapPrefab)
      .Field("helpIndicatorPrefab", &SceneManagerBase::helpIndicatorPrefab)
      .Field("missTapPrefabParent", &SceneManagerBase::missTapPrefabParent);
  registry.Component<IndicatorScript, Behaviour>("IndicatorScript")
      .Field("autoDestroyTime", &IndicatorScript::autoDestroyTime)
      .Field("fadeTime", &IndicatorScript::fadeTime);

  // A separate type from IndicatorScript above; the two strings must stay distinct.
  registry.Component<Indicator, Behaviour>("Indicator").Field("isFull", &Indicator::isFull);
  // Strings follow the spelling of the members, capitals included: "MainScene" beside
  // "secondsToPan".
  registry.Component<AlertPanIndicator, Behaviour>("AlertPanIndicator")
      .Field("MainScene", &AlertPanIndicator::MainScene)
      .Field("secondsToPan", &AlertPanIndicator::secondsToPan);
  registry.Component<AnimationTimeOut, Behaviour>("AnimationTimeOut")
      .Field("minTime", &AnimationTimeOut::minTime)
      .Field("maxTime", &AnimationTimeOut::maxTime)
      .Field("spriteAnim", &AnimationTimeOut::spriteAnim);
  registry.Component<FadeOut, Behaviour>("FadeOut").Field("fadeTime", &FadeOut::fadeTime);
  // Registers methods instead of fields, so that FadeIn and FadeOut can be called by name. The
  // method name "FadeOut" is independent of the component of that name above.
  registry.Component<FadePg, Behaviour>("FadePg")
      .Method("FadeIn", &FadePg::FadeIn)
      .Method("FadeOut", &FadePg::FadeOut);
  registry.Component<gyro2, Behaviour>("gyro2").Field("lerpSpeed", &gyro2::lerpSpeed);
  registry.Component<CameraDrag360, Behaviour>("CameraDrag360")
      .Field("SmoothTime", &CameraDrag360::SmoothTime)
      .Field("checkGyro", &CameraDrag360::checkGyro)
      .Field("fullScreenAngle", &CameraDrag360::fullScreenAngle)
      .Field("dragTimeThreshold", &CameraDrag360::dragTimeThreshold)
      .Field("tiltMaxAngle", &CameraDrag360::tiltMaxAngle);

  // Has no fields to set, but the entry lets an object carry the type: the episode host looks for
  // it on its recording layer and logs a warning when it is not there.
  registry.Component<VoiceRecorder, Behaviour>("VoiceRecorder");
  registry.Component<HideIfDisableRecordAudio, Behaviour>("HideIfDisableRecordAudio");
  registry.Component<VoiceRecordPopup, UIWindow>("VoiceRecordPopup");

  // Needs no fields because the popup finds its buttons by object name when it starts; renaming
  // "HomeBtn" in a layout would disconnect that button.
  registry.Component<SimpleNextEpisodePopup, NextEpisodePopupBase>("SimpleNextEpisodePopup");
  // Parallel lists: entry k of both belongs to scene k. The episode host takes only the length of
  // ScenesPrefab and loads by the keys in SceneBundles, while the template names come from
  // TemplateName.
  registry.Component<StreamedSceneEpisodeConfig, Behaviour>("StreamedSceneEpisodeConfig")
      .Field("ScenesPrefab", &StreamedSceneEpisodeConfig::ScenesPrefab)
      .Field("SceneBundles", &StreamedSceneEpisodeConfig::SceneBundles);
  // Fields shared by the hosts, registered once here and not repeated in the entries below that
  // name this type as base. loadingLeaves, prevBtn, nextBtn and nextEpisodePanel may stay unset,
  // as the episode and cartoon hosts test them before use.
  registry.Component<BaseSceneManager, Behaviour>("BaseSceneManager")
      .Field("episodeExitPopup", &BaseSceneManager::episodeExitPopup)
      .Field("loadingLeaves", &BaseSceneManager::loadingLeaves)
      .Field("preloader", &BaseSceneManager::preloader)
      .Field("inGameButtonsLayer", &BaseSceneManager::inGameButtonsLayer)
      .Field("inGameAudioRecordButtonsLayer", &BaseSceneManager::inGameAudioRecordButtonsLayer)
      .Field("menuButtonsLayer", &BaseSceneManager::menuButtonsLayer)
      .Field("background", &BaseSceneManager::background)
      .Field("infoBtn", &BaseSceneManager::infoBtn)
      .Field("inGameInfoBtn", &BaseSceneManager::inGameInfoBtn)
      .Field("playBtn", &BaseSceneManager::playBtn)
      .Field("prevBtn", &BaseSceneManager::prevBtn)
      .Field("nextBtn", &BaseSceneManager::nextBtn)
      .Field("homeBtns", &BaseSceneManager::homeBtns)
      .Field("tmpCurrentConfiguration", &BaseSceneManager::tmpCurrentConfiguration)
      .Field("tmpNextConfiguration", &BaseSceneManager::tmpNextConfiguration)
      .Field("detailsPanel", &BaseSceneManager::detailsPanel)
      .Field("nextEpisodePanel", &BaseSceneManager::nextEpisodePanel);
  // An abstract class: it cannot be created by itself, and the entry carries the fields that both
  // episode hosts below share.
  registry.Component<InteractiveEpisodeManager, BaseSceneManager>("InteractiveEpisodeManager")
      .Field("sceneConfiguration", &InteractiveEpisodeManager::sceneConfiguration)
      .Field("endSceneChime", &InteractiveEpisodeManager::endSceneChime);
  // Adds no fields: the zoom sizes are constants and the normal size is read from the camera at
  // start.
  registry.Component<InteractiveEpisode01Manager, InteractiveEpisodeManager>(
      "InteractiveEpisode01Manager");
  registry.Component<InteractiveEpisode02Manager, InteractiveEpisodeManager>(
      "InteractiveEpisode02Manager");
  // The bundle name is read once, when OnStart resolves the video path, so a change after that has
  // no effect on what plays.
  registry.Component<CartoonManagerNew, BaseSceneManager>("CartoonManagerNew")
      .Field("cartoonBundleName", &CartoonManagerNew::cartoonBundleName);
  // loadingLeaves is this button's own field, apart from the one in BaseSceneManager. Left unset,
  // the level loads without the 2 s wait.
  registry.Component<GoToLevel, UIButtonHandlerBase>("GoToLevel")
      .Field("levelName", &GoToLevel::levelName)
      .Field("securityPanel", &GoToLevel::securityPanel)
      .Field("loadingLeaves", &GoToLevel::loadingLeaves);
  // Tiles, descriptions and indicators are matched by position, and the number of tiles sets where
  // the carousel wraps: with 2 tiles and 3 descriptions the third text is not shown.
  registry.Component<EpisodeInstructionPanel, Behaviour>("EpisodeInstructionPanel")
      .Field("instructionTiles", &EpisodeInstructionPanel::instructionTiles)
      .Field("instructionDescriptions", &EpisodeInstructionPanel::instructionDescriptions)
      .Field("instructionIndicators", &EpisodeInstructionPanel::instructionIndicators)
      .Field("instructionTileImg", &EpisodeInstructionPanel::instructionTileImg)
      .Field("instructionDescription", &EpisodeInstructionPanel::instructionDescription);
  // Adds no fields of its own; its buttons are bound in OnStartCore.
  registry.Component<EpisodeExitPopup, UIWindow>("EpisodeExitPopup");
}
