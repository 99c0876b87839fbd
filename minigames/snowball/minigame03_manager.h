// Minigame03Manager: the snowball game's host. Loads the battle scene from its content
// package (the package's scene object of the same name), plays the intro clip before the
// first play of a visit and the happy clip after each session and after the tutorial,
// counts the child's throws and hits, records every session as "SnowballGame", and plays
// on by itself until five sessions have ended, then offers the next-episode popup.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/gestures/tap_recognizer.h"
#include "frame/profiles/child_performance_settings.h"
#include "minigames/host/minigame_manager.h"
#include "minigames/snowball/snow_interop.h"

class AudioItem;
class VideoClipStateMachine;

class Minigame03Manager : public MinigameManager, public ISnowMinigameManagerInterop {
 public:
  static constexpr int kSessionsBeforePopup = 5;

  // Scene fields.
  bool useLocalTemplates = false;
  std::shared_ptr<engine::Template> missTapTemplate;
  engine::Ref<VideoClipStateMachine> movieStateMachine;
  engine::Ref<engine::SceneObject> videoContainer;
  engine::Ref<AudioItem> inGameAudio;
  engine::Ref<AudioItem> introAudio;

  // State, read by tests.
  bool _showTutorial = false;
  bool _firstPlaySession = true;
  bool isPlayingVideo = false;
  int consecutiveSessionsCount = 0;
  ChildPerformanceSettings childPerformanceSettings;
  int wrongTargetCount = 0;
  int goodTargetCount = 0;
  int goodLaunchCount = 0;
  int missedLaunchCount = 0;
  float startTime = 0;
  bool skipIntro = false;

  void OnDestroy() override;

  // The interface the battle's components report to.
  void IncrementOnTargetBallLaunchCount() override { ++goodLaunchCount; }
  void IncrementMissedBallLaunchCount() override { ++missedLaunchCount; }
  void IncrementCorrectCharaterBallHitCount() override { ++goodTargetCount; }
  void IncrementWrongCharaterBallHitCount() override { ++wrongTargetCount; }
  void GameSessionStarted() override { ResetStats(); }
  void GameSessionEnded(bool skipped) override;
  bool IsPopupOpened() const override;
  bool ShowTutorial() const override { return _showTutorial; }
  void TutorialEnded() override;

  void LoadNextScene();
  void GoNextSceneClick() { skipIntro = true; }
  void ResetStats();
  void RegisterChildStats();
  float CalculateInteractivity() const;
  float CalculateRecognition() const;
  float CalculateCoordination() const;

 protected:
  void AttachEventsListener() override;
  engine::Routine LoadScene(int sceneIndex, bool showTutorial) override;
  engine::Routine UnloadScene(std::optional<NextEpisodePanelResult> nextPanelResult) override;
  void UnloadSceneCleanup() override;
  void OnStart() override;

 private:
  engine::Routine ShowIntroVideo(int generation);
  engine::Routine ShowHappinesVideo();
  engine::Routine GameSessionEndRoutine();
  engine::Routine TutorialEndedRoutine();
  engine::Routine LoadFailed(std::string key);
  void EndLoad();
  void OnTap(engine::TapRecognizer& recognizer);
  void TutorialAnswered(bool play);
  void PlaceContainer(float z);
  int Age() const;

  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  // Raised by every load and unload: a load suspended in the intro that finds it raised
  // has been replaced and ends without touching the newer one's state.
  int loadGeneration_ = 0;
  bool tutorialEnding_ = false;
};

// The component of a short interlude scene: after `delay` seconds it asks the host for
// the next scene.
class Minigame03Scene02Logic : public engine::Behaviour {
 public:
  float delay = 2.0f;
  void Start() override;

 private:
  engine::Routine Run();
};
