// ColorMinigame: the colour-mixing card game. A card hides its colour regions; the child
// selects one or two of three ampoules (red, yellow, blue), presses OK, and the mixed
// colour shows on the card when the card holds it. A card whose colours are all found is
// celebrated, scored in the selected profile and replaced by the next of a shuffled order.
// The first play walks through card 0 with a pointing hand and ends with the host's
// end-of-tutorial popup.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/time/routine.h"
#include "frame/profiles/child_performance_settings.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class TapRecognizer;
class SceneObject;
}  // namespace engine
class SpriteAnimator;
class SpriteStripRenderer;
class UIWindow;
class MinigameEndTutorialPopup;

class ColorMinigame : public engine::Behaviour {
 public:
  struct CardInfo {
    explicit CardInfo(std::vector<std::string> colors) : Colors(std::move(colors)) {}
    std::vector<std::string> Colors;
    std::vector<std::string> GuessedColors;
  };

  // Scene fields.
  engine::Ref<engine::SceneObject> gameObj;
  engine::Ref<engine::SceneObject> happyEnding;
  engine::Ref<UIWindow> colorMixHelper;
  std::shared_ptr<engine::Template> missTapTemplate;

  // Given by the host before the game starts.
  engine::Ref<MinigameEndTutorialPopup> tutorialEndPopup;
  bool tutorial = false;
  std::function<void()> OnCardCompleted;

  // The colour names in slot order; each names a ball, a display colour and the card
  // material's property "_" + name + "Color".
  static const std::array<const char*, 6> colorNames;
  // The display colour of a name; transparent black for any other name.
  static engine::Color DisplayColor(const std::string& name);
  // The colour the selected ampoules mix; empty when none is selected.
  static std::string Mix(bool red, bool yellow, bool blue);
  // The colours of every card, in card order (the card strip's frames follow it).
  static const std::vector<std::vector<std::string>>& CardTable();

  // One pass of the card order over cards 0 .. n - 1 of the table: every card once, the
  // first three of one or two colours while such cards remain. Sets `shortage` when the
  // cards could not satisfy that.
  static std::vector<int> DrawOrder(int n, bool& shortage);

  int CardsCount() const { return static_cast<int>(cardsInfo.size()); }
  void StartTutorial();

  void Start() override;
  void OnDestroy() override;

  // Read by tests and tools.
  int currentCard() const { return currentCardIndex; }
  int phase() const { return tutorialPhase; }
  bool animating() const { return isAnimating; }
  const CardInfo* current() const {
    return currentCardIndex >= 0 ? &cardsInfo[currentCardIndex] : nullptr;
  }
  const std::vector<int>& order() const { return randomizedIndexes; }
  int completedCards() const { return completedCardsCount; }

 protected:
  virtual float CalculateInteractivity();
  virtual float CalculateRecognition();
  virtual float CalculateCoordination();

 private:
  void InitCardsInfo();
  void FindParts();
  void PickRandomCard();
  void GenerateRandomIndexes();
  void OnTap(engine::TapRecognizer& recognizer);
  void HandleTap(const engine::Vector2& screen, const engine::Vector3& world);
  void OnAmpouleTap(int ampoule);
  void OnOkTap();
  void OnResetTap();
  void ShowMissTap(const engine::Vector3& world);
  void UpdateOkButton();
  void SetAllColors(bool shown, bool keepGuessed);
  void UnselectAll();
  void ApplyWideScreenOffset();
  void RegisterChildStats();
  void EndTutorialAnswered(bool play);
  int SelectedCount() const;
  int Age() const;
  std::string CardNumber() const;

  engine::Routine EvaluateColor();
  engine::Routine ChangeCard(bool firstChange);
  engine::Routine DisplayColorHint(bool longHint);
  engine::Routine Tutorial();

  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  bool redAmpSelected = false, blueAmpSelected = false, yellowAmpSelected = false;
  engine::Ref<SpriteAnimator> redAmp, blueAmp, yellowAmp, resetButton, okButton;
  engine::Ref<SpriteStripRenderer> alarm, alarmLight;
  engine::Ref<SpriteAnimator> redBall, greenBall, yellowBall, blueBall, purpleBall, orangeBall,
      smoke;
  engine::Ref<SpriteStripRenderer> card;
  engine::Ref<engine::ParticleSystem> happySparkles;
  engine::Ref<engine::AudioSource> correctSound, wrongSound, cardColorAppear, machinery;
  engine::Ref<engine::Animator> tutorialHand;
  std::vector<CardInfo> cardsInfo;
  int currentCardIndex = -1;
  int completedCardsCount = 0;
  std::vector<int> randomizedIndexes;
  ChildPerformanceSettings childPerformanceSettings;
  int wrongColorCount = 0, goodColorCount = 0;
  int goodAmpTapCount = 0, wrongAmpTapCount = 0;
  float startTime = 0;
  int tutorialPhase = 1;
  bool isAnimating = false;
  bool tutorialRunning_ = false;
  bool shortageLogged_ = false;
};
