// BaseSceneManager: the host of a content tile's scene (interactive episodes, the cartoon,
// the minigames). Shows the menu (play, info, home), plays the content when asked, and
// unloads it back to the menu, to the home screen or to the next tile's scene through
// the end-of-content popup. The play, home and back inputs are ignored while `isLoading`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/host/host_links.h"

namespace engine::ui {
class Button;
}
class LoadingLeavesBehaviourUI;
class EpisodeExitPopup;
class Downloader;

class BaseSceneManager : public engine::Behaviour {
 public:
  // Scene fields.
  engine::Ref<EpisodeExitPopup> episodeExitPopup;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;
  engine::Ref<engine::SceneObject> preloader;
  engine::Ref<engine::SceneObject> inGameButtonsLayer;
  engine::Ref<engine::SceneObject> inGameAudioRecordButtonsLayer;
  engine::Ref<engine::SceneObject> menuButtonsLayer;
  engine::Ref<engine::SceneObject> background;
  engine::Ref<engine::ui::Button> infoBtn;
  engine::Ref<engine::ui::Button> inGameInfoBtn;
  engine::Ref<engine::ui::Button> playBtn;
  engine::Ref<engine::ui::Button> prevBtn;
  engine::Ref<engine::ui::Button> nextBtn;
  std::vector<engine::Ref<engine::ui::Button>> homeBtns;
  HostTileConfig tmpCurrentConfiguration;
  HostTileConfig tmpNextConfiguration;
  engine::Ref<DetailsPopupBase> detailsPanel;
  engine::Ref<NextEpisodePopupBase> nextEpisodePanel;

  void Start() final;
  void Update() final;
  void OnApplicationPause(bool paused) final;

  // Sends the "Play" design event, plays the host's own sound and calls OnPlay.
  void PlayOnClick(bool tutorialRequested);

  // Read by tests and tools.
  bool loading() const { return isLoading; }
  engine::SceneObject* content() const { return currentSceneGameObject.get(); }
  int sceneIndex() const { return currentBundleSceneIndex; }

 protected:
  virtual void OnPlay(bool tutorialRequested);
  virtual void AttachEventsListener();
  virtual void OnPause(bool isPause) { (void)isPause; }
  // The hosts that play content through it override it; this one has nothing to load.
  virtual engine::Routine LoadScene(int index, bool showTutorial);
  virtual engine::Routine UnloadScene(std::optional<NextEpisodePanelResult> nextPanelResult);
  // Runs in the unload before the content is destroyed.
  virtual void UnloadSceneCleanup() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}

  const std::string& SceneName() const { return currentConfiguration.sceneName; }
  // The package keys of this tile's scene; none (with the table's error log) for a scene
  // name the table lacks.
  const std::vector<std::string>* sceneBundleKeys() const;
  // True until the first play of this tile has been stored.
  bool FirstTimePlaying() const;
  void SetFirstTimePlaying();

  // Eases the main camera back to x 0, y 0 over 0.25 s of game time.
  engine::Routine MoveCameraHome();
  void HandleBackButton();
  static void SetShown(engine::SceneObject* object, bool shown);

  engine::Ref<engine::SceneObject> mainCamera;
  bool isLoading = false;
  HostTileConfig currentConfiguration;
  HostTileConfig nextConfiguration;
  int currentBundleSceneIndex = 0;
  engine::Ref<engine::SceneObject> currentSceneGameObject;
  bool shouldShowNextEpisodePopup = false;
  bool ShouldHandleBackButton = false;
  // A host that fetches its content itself sets both; while it downloads without a package
  // error, the preloader shows the download's progress. Cleared at start.
  bool isDownloading = false;
  engine::Ref<Downloader> downloader;

 private:
  void OpenDetails(bool showInstructionButton);
  engine::RoutineHandle running_;
};
