// FindObjectMinigame: the level flow of the forest game. Levels come from packages in a
// fixed order (the next one preloads while the current one is played); between levels the
// container scrolls, the wallet slides out and in, and a found set plays a happy clip and
// records its scores. The first play can be a tutorial level with a pointing hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class FindObjectControlls;
class MinigameEndTutorialPopup;
class Randomizer;
class SpriteDatabaseComponent;
class VideoClipStateMachine;

class FindObjectMinigame : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> targetTransfNL;
  engine::Ref<engine::SceneObject> currentLevel, nextLevel;
  std::vector<std::string> levelBundleNames;
  float speed = 1;
  float epsilon = 1.8f;
  float shift = 0;
  bool hideProcedure = false;
  engine::Ref<engine::Animator> maskAnimator;
  std::function<bool()> OnLevelPlayed;
  std::function<void()> LoadingLeaves, UnloadingLeaves;
  std::shared_ptr<engine::Template> tutorialHandTemplate, tutorialArrowTemplate;
  engine::Ref<engine::SceneObject> tutorialHand, arrowIndicator;
  float lastTutorialHelpTime = 0;
  engine::Ref<engine::SceneObject> currentItemCollectable;
  engine::Ref<MinigameEndTutorialPopup> tutorialEndPopup;
  bool tutorial = false;
  bool comeFromTurorial = false;
  engine::Ref<engine::SceneObject> movieRenderer;
  engine::Ref<VideoClipStateMachine> movieStateMachine;
  engine::Ref<engine::ui::Button> skipVideoBtn, skipItemsBtn;
  engine::Ref<engine::SceneObject> infoBtn, happySound, introSound;
  engine::Ref<engine::SceneObject> gameTransf;
  std::vector<int> maxSpriteIndex;
  engine::Ref<engine::SceneObject> skipLevelBtn;
  engine::Ref<Randomizer> randomizer;
  engine::Ref<engine::SceneObject> wallet;
  engine::Ref<engine::SceneObject> pg_Animated;
  engine::Ref<SpriteDatabaseComponent> currentDatabase;
  int currentIndexLevel = 0, nextIndexLevel = 1;
  bool levelCompleted = false, skipIntro = false, introFinished = false;
  int happyIndex = 1;
  float secondsToWatch = 4;
  bool nextEpisodeOpen = false, levelSkipped = false, draggedToNL = false;
  engine::Ref<engine::ui::Button> nextBtn;
  bool playedAllScenes = false;
  engine::Ref<FindObjectControlls> findObjControlls;

  void SetNextBtn(engine::ui::Button* button);
  void onClickSkipLevel();
  void onClickRefreshItems();
  void checkFinishLevel();
  int getCurrentIndexLevel() const { return currentIndexLevel; }
  void enableButtonUI(bool flag);
  engine::Routine showWallet();
  engine::Routine hideWallet();
  // False, with an error log, when the level's items cannot be drawn (too few items or
  // frames, an item without its state): the level is then skipped instead of drawn.
  bool generateRandomItems(engine::SceneObject& level);
  void setRandomizer(engine::SceneObject& level);
  void fadeForPg(const std::string& message);
  void SetMovieRenderVisibility(bool visible);
  void enableSprites(engine::SceneObject& level);

  // True once the animator's current state has played through (also without a state).
  static bool PlayedThrough(engine::Animator* animator);
  // The routines of the level flow, public for the tests.
  engine::Routine WaitForIntro();
  engine::Routine InitializeOnStart();
  engine::Routine InitializeNextLevel();
  engine::Routine LoadBundleLevel(bool level, int indexLevel);
  engine::Routine dragToNextLevel();
  engine::Routine SceneCompleted();
  engine::Routine FadeOutIn();
  engine::Routine MoveTutorialHand(engine::Ref<engine::SceneObject> item);
  engine::Routine LeavesFadeOut(engine::Ref<engine::SceneObject> leaves);
  // True while the current level could not be drawn.
  bool levelMalformed() const { return levelMalformed_; }
  // False from the moment a level is loaded to be played until its set-up has run. The
  // lens, the wallet and the controls wait for it, so a level whose package or set-up comes
  // late is never opened (or passed over) on the state of the level before it.
  bool levelReady() const { return !setUpPending_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUpLevel(bool fadeItemsIn);
  void SendToItems(const std::string& message);
  bool ItemsFaded() const;
  void DestroyIndicator();
  void TutorialAnswered(bool play);
  engine::Routine LoadFailed(std::string key);
  void PlaceContainer(float y);

  int nextBtnListener_ = 0;
  bool levelMalformed_ = false;
  bool setUpPending_ = false;
  std::vector<std::string> loadedKeys_;
};
