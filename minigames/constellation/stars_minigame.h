// StarsMinigame: the constellation game. After the intro clips, a constellation is loaded
// from its own package; at each step the radar shows a shape and two stars blink, and
// tapping the one with that shape lights it. A finished constellation shows its picture,
// plays a happy clip, records its scores and offers replay or another constellation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/time/routine.h"
#include "frame/profiles/child_performance_settings.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TapRecognizer;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class Constellation;
class MinigameEndTutorialPopup;
class Star;
class VideoClipStateMachine;

class StarsMinigame : public engine::Behaviour {
 public:
  // Scene fields.
  engine::Ref<engine::SceneObject> movieRenderer;
  engine::Ref<engine::Animator> gameButtonsAnimator;
  engine::Ref<engine::Animator> changeConstellationAnimator;
  std::vector<engine::Ref<engine::SpriteRenderer>> bgSprites;
  engine::Ref<engine::SceneObject> background;
  engine::Ref<engine::ui::Image> currentStarImage;
  engine::Ref<engine::ui::Text> name;
  engine::Ref<VideoClipStateMachine> movieStateMachine;
  engine::Ref<engine::Animator> radar;
  std::vector<std::shared_ptr<engine::Sprite>> starSprites;
  engine::Ref<engine::SceneObject> tapOkSound, tapWrongSound, radarAppearSound, happySound;
  std::shared_ptr<engine::Template> wrongTapIndicator;
  engine::Ref<engine::ui::Button> changeConstellationBtn, replayButton, skipVideoBtn;
  std::shared_ptr<engine::Template> tutorialHandTemplate;

  // Given by the host.
  engine::Ref<MinigameEndTutorialPopup> tutorialEndPopup;
  bool tutorial = false;
  std::vector<std::string> constellationsBundleNames;
  std::function<void()> OnConstellationPlayed;
  bool skipIntro = false;

  // The host's next button skips the intro.
  void SetNextBtn(engine::ui::Button* button);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Read by tests and tools.
  Constellation* current() const;
  int constellationIndex() const { return currentConstellationIndex; }
  bool changing() const { return isChanging; }
  int goodStars() const { return goodStarCount; }
  int wrongStars() const { return wrongStarCount; }
  int goodTaps() const { return goodStarTapCount; }
  int missedTaps() const { return wrongStarTapCount; }

 protected:
  virtual float CalculateInteractivity();
  virtual float CalculateRecognition();
  virtual float CalculateCoordination();

 private:
  engine::Routine WaitForIntro();
  engine::Routine SpawnConstellation(bool repeatCurrent);
  engine::Routine SpawnFailed(std::string key);
  engine::Routine ChangeCurrentStarShape();
  engine::Routine ConstellationComplete();
  engine::Routine ChangeConstellation(float delay);
  void OnTap(engine::TapRecognizer& recognizer);
  void HandleTap(const engine::Vector3& world);
  void ShowWrongTap(const engine::Vector3& world);
  void EndTutorialAnswered(bool play);
  void RegisterChildStats();
  int NextIndex();
  int Age() const;

  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  engine::Ref<engine::ui::Button> nextBtn;
  int nextBtnListener_ = 0;
  engine::Ref<engine::SceneObject> tutorialHand;
  float lastTutorialHelpTime = 0;
  std::string currentConstellationBundleName;
  engine::Ref<engine::SceneObject> currentConstellationObject;
  engine::Ref<Constellation> currentCostellation;
  int currentConstellationIndex = -1;
  ChildPerformanceSettings childPerformanceSettings;
  int wrongStarCount = 0, goodStarCount = 0, goodStarTapCount = 0, wrongStarTapCount = 0;
  float startTime = 0;
  int happyIndex = 1;
  float lastTapTime = -1;
  engine::Ref<Star> lastTappedStar;
  bool isChanging = false;
  std::vector<int> randomizedIndexes;
};
