/*
 * Runs a colour-mixing card game: the player selects ampoules and confirms the mix, which is
 * compared with the colours of the current card. Start prepares cards and parts; after that, taps
 * drive the game through HandleTap, which changes state at once or starts a routine. ChangeCard
 * and EvaluateColor are timed sequences that set isAnimating, the flag that holds back the buttons
 * and the card meanwhile. A finished card is recorded before ChangeCard clears the counts for the
 * next one. The tutorial runs the same code on card 0, with a phase number deciding which taps are
 * accepted.
 */
#include "minigames/colour/color_minigame.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/profiles/profile_manager.h"
#include "frame/screen_helper.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {
constexpr float kWideScreenDrop = 130;
constexpr int kEasyCards = 3;  // the first cards of every pass have one or two colours
const engine::Color kGreen(0, 1, 0, 1);
const engine::Color kRed(1, 0, 0, 1);
const engine::Color kClear(0, 0, 0, 0);

enum Ampoule { kRedAmp = 0, kYellowAmp = 1, kBlueAmp = 2 };

// Pads to two places: 7 becomes "07", 12 stays "12".
std::string TwoDigits(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Share of good actions, with the first few wrong ones forgiven. With 6 good, 4 wrong and a bonus
// of 1 the divisor is 6 + 3 = 9 and the result 0.67. When nothing counts, as with 0 good, 1 wrong
// and a bonus of 1, the divisor is 0 and the result is a full 1.
float Ratio(int good, int wrong, float bonus) {
  float divisor = good + std::max(0.0f, wrong - bonus);
  return divisor == 0 ? 1.0f : good / divisor;
}

// Tests x and y only, so the depth of the tapped point does not matter. A part that is missing or
// has no 2D collider is never hit.
bool Contains(const engine::Component* part, const engine::Vector3& world) {
  if (!part) return false;
  const auto* collider = part->GetComponent<engine::Collider2D>();
  return collider && collider->OverlapPoint(engine::Vector2(world.x, world.y));
}

// Accepts null, because FindPart gives null for a part the board lacks; the game then goes on
// without that animation.
void Play(SpriteAnimator* animator, const char* name) {
  if (animator) animator->PlayAnimation(name, false);
}

void Trigger(engine::SceneObject* object, const char* trigger) {
  if (!object) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

// The name of the current animation is the button's state. Playing "enabled" on a button is
// therefore what makes it accept taps, and playing "press" or "disabled" is what stops it.
bool IsEnabled(SpriteAnimator* animator) {
  return animator && animator->CurrentAnimationName() == "enabled";
}

// The first child with that exact name and component type wins. A missing part is logged and comes
// back as null, so each use of a part has to allow for null.
template <class T>
T* FindPart(engine::SceneObject& root, const std::string& name) {
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (c->sceneObject().name == name) return c;
  engine::Log::Error("The colour board has no part \"" + name + "\".", &root);
  return nullptr;
}
}  // namespace

// These names are keys as well as labels: cards list them, Mix returns them, and material
// properties are built from them, as "_purpleColor" from "purple". A name changed here must change
// in all those places.
const std::array<const char*, 6> ColorMinigame::colorNames = {"purple", "orange", "green",
                                                              "red",    "yellow", "blue"};

// Turns channels of 0 to 255 into the engine's 0 to 1, so 51 becomes 0.2. An unknown name gives
// full transparency.
engine::Color ColorMinigame::DisplayColor(const std::string& name) {
  auto rgb = [](int r, int g, int b) {
    return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1);
  };
  if (name == "purple") return rgb(102, 36, 131);
  if (name == "orange") return rgb(249, 178, 51);
  if (name == "green") return rgb(47, 172, 102);
  if (name == "red") return rgb(230, 51, 42);
  if (name == "yellow") return rgb(255, 237, 0);
  if (name == "blue") return rgb(0, 159, 227);
  return kClear;
}

// Pairs are tested before the single colours they contain, otherwise red with yellow would end as
// "red". All three together would give "purple", but the Ok button is enabled for one or two
// ampoules only. No ampoule gives an empty string, which matches no card.
std::string ColorMinigame::Mix(bool red, bool yellow, bool blue) {
  if (red && blue) return "purple";
  if (red && yellow) return "orange";
  if (red) return "red";
  if (blue && yellow) return "green";
  if (blue) return "blue";
  if (yellow) return "yellow";
  return "";
}

// The row number is also the frame of the card strip and, plus one, the card number in the
// statistics, so rows must keep the order of the pictures. Row 0 must hold yellow and orange, the
// two colours the tutorial steps mix. Colours must not repeat within a row, because a card is
// finished when as many colours are guessed as the row lists.
const std::vector<std::vector<std::string>>& ColorMinigame::CardTable() {
  static const std::vector<std::vector<std::string>> table = {{"yellow", "orange"},
                                                              {"blue", "orange"},
                                                              {"orange", "red", "blue", "purple"},
                                                              {"orange", "green", "purple"},
                                                              {"yellow", "green", "blue"},
                                                              {"blue"},
                                                              {"purple"},
                                                              {"purple", "blue"},
                                                              {"red", "yellow"},
                                                              {"red", "green"},
                                                              {"blue", "yellow"},
                                                              {"yellow", "red"},
                                                              {"blue", "red"},
                                                              {"orange", "blue"},
                                                              {"red", "orange"},
                                                              {"purple", "blue"},
                                                              {"green", "yellow"},
                                                              {"blue", "orange"},
                                                              {"yellow", "purple"},
                                                              {"orange", "purple"},
                                                              {"red", "blue", "purple"},
                                                              {"yellow", "green", "purple"},
                                                              {"purple", "orange", "yellow"},
                                                              {"yellow", "blue"},
                                                              {"orange", "blue"},
                                                              {"blue", "red"},
                                                              {"yellow", "blue"},
                                                              {"red", "orange"},
                                                              {"yellow", "purple"},
                                                              {"orange", "red"},
                                                              {"blue", "purple"},
                                                              {"yellow", "orange"},
                                                              {"yellow", "red", "purple"},
                                                              {"orange", "blue"},
                                                              {"yellow", "green"},
                                                              {"green", "orange"},
                                                              {"yellow", "purple"},
                                                              {"yellow", "red"},
                                                              {"blue", "red"},
                                                              {"blue", "purple"},
                                                              {"blue", "yellow"},
                                                              {"red", "green"},
                                                              {"blue", "yellow"},
                                                              {"orange", "green"},
                                                              {"purple", "yellow"},
                                                              {"red", "yellow"},
                                                              {"orange", "red"},
                                                              {"yellow", "orange", "green"},
                                                              {"red", "blue"},
                                                              {"blue", "yellow"},
                                                              {"purple", "green"},
                                                              {"orange", "green"},
                                                              {"blue", "yellow"},
                                                              {"yellow", "green"},
                                                              {"red", "blue"},
                                                              {"yellow", "purple"},
                                                              {"green", "red"},
                                                              {"yellow", "purple"},
                                                              {"blue", "yellow", "purple"},
                                                              {"orange", "yellow"},
                                                              {"red", "blue", "yellow"},
                                                              {"green", "blue", "yellow"},
                                                              {"yellow", "purple", "blue"},
                                                              {"green", "orange"},
                                                              {"purple", "blue"},
                                                              {"red", "yellow"},
                                                              {"green", "yellow"}};
  return table;
}

// Builds fresh cards with nothing guessed. The table itself is shared and stays unchanged.
void ColorMinigame::InitCardsInfo() {
  cardsInfo.clear();
  for (const auto& colors : CardTable()) cardsInfo.emplace_back(colors);
}

void ColorMinigame::Start() {
  auto& s = childPerformanceSettings;
  s.InteractivityBonus.SetDefaultValue(1);
  s.InteractivityBonus.MapIndex(2, 3);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 3);
  s.CoordinationMinDuration.SetDefaultValue(25);
  s.CoordinationMinDuration.MapIndex(2, 45);
  s.CoordinationMaxDuration.SetDefaultValue(45);
  s.CoordinationMaxDuration.MapIndex(2, 75);
  ApplyWideScreenOffset();
  // A popup already open keeps game time stopped until it closes.
  if (!UIWindow::IsWindowOpen()) engine::Time::SetTimeScale(1);
  // The order matters: PickRandomCard returns early without cards, and drawing an order needs the
  // card strip that FindParts looks up.
  InitCardsInfo();
  FindParts();
  PickRandomCard();
  StartRoutine(ChangeCard(true));
  // Registers once, even if Start runs again; a second recognizer would handle each tap twice, and
  // a selected ampoule would be unselected at once.
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  if (!tutorial) {
    if (engine::Animator* hand = tutorialHand.get()) hand->sceneObject().SetActive(false);
  } else {
    // Set up here and not through StartTutorial, which starts no hand routine when the tutorial
    // flag is already set.
    tutorialPhase = 1;
    if (tutorialHand) StartRoutine(Tutorial());
  }
}

void ColorMinigame::FindParts() {
  engine::SceneObject& root = sceneObject();
  redAmp = FindPart<SpriteAnimator>(root, "redampoule");
  blueAmp = FindPart<SpriteAnimator>(root, "bluampoule");
  yellowAmp = FindPart<SpriteAnimator>(root, "yellowampoule");
  resetButton = FindPart<SpriteAnimator>(root, "resetButton");
  okButton = FindPart<SpriteAnimator>(root, "okButton");
  blueBall = FindPart<SpriteAnimator>(root, "bluesphere");
  greenBall = FindPart<SpriteAnimator>(root, "greensphere");
  orangeBall = FindPart<SpriteAnimator>(root, "orangesphere");
  purpleBall = FindPart<SpriteAnimator>(root, "purplesphere");
  redBall = FindPart<SpriteAnimator>(root, "redsphere");
  yellowBall = FindPart<SpriteAnimator>(root, "yellowsphere");
  smoke = FindPart<SpriteAnimator>(root, "smoke");
  alarm = FindPart<SpriteStripRenderer>(root, "alarmGlass");
  alarmLight = FindPart<SpriteStripRenderer>(root, "alarmLight");
  card = FindPart<SpriteStripRenderer>(root, "card");
  happySparkles = FindPart<engine::ParticleSystem>(root, "happyParticles");
  // The sparkles stay off until EvaluateColor finds a right colour.
  if (happySparkles) happySparkles->SetEnabled(false);
  tutorialHand = FindPart<engine::Animator>(root, "hand");
  correctSound = FindPart<engine::AudioSource>(root, "CorrectSound");
  wrongSound = FindPart<engine::AudioSource>(root, "WrongSound");
  cardColorAppear = FindPart<engine::AudioSource>(root, "CardColorAppear");
  machinery = FindPart<engine::AudioSource>(root, "machinery");
}

// Lowers the board from where it stands, so a second call without a reset would lower it twice, by
// 260 in all. EvaluateColor puts the board back to the origin before it calls this again.
void ColorMinigame::ApplyWideScreenOffset() {
  engine::SceneObject* board = gameObj.get();
  if (!board || ScreenHelper::GetAspectRatio() != ScreenHelper::_16_over_9) return;
  engine::Vector3 p = board->transform().position();
  board->transform().SetPosition(engine::Vector3(p.x, p.y - kWideScreenDrop, p.z));
}

// The dispatcher lives outside this object, so the recognizer is taken out of it and loses its
// listener before it is released.
void ColorMinigame::OnDestroy() {
  if (tapRecognizer) {
    engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer.get());
    tapRecognizer->gestureRecognizedEvent.RemoveAll();
    tapRecognizer.reset();
  }
  if (completedCardsCount >= 5) {
    // One step for each five completed cards, at most four: 5 to 9 cards give Q1, 12 give Q2, 20
    // or more give Q4. Fewer than 5 send nothing.
    int quarter = std::min(4, completedCardsCount / 5);
    AnalyticsHelper::RegisterDesignEvent(
        {std::string("Minigame01"), std::string("Progress"), "Q" + std::to_string(quarter)});
  }
}

std::string ColorMinigame::CardNumber() const {
  return TwoDigits(currentCardIndex + 1);
}

int ColorMinigame::SelectedCount() const {
  return int(redAmpSelected) + int(yellowAmpSelected) + int(blueAmpSelected);
}

// Without a selected profile the age is -1, and the settings are evaluated with that value.
int ColorMinigame::Age() const {
  ProfileInfo* profile =
      ProfileManager::Instance() ? ProfileManager::Instance()->GetSelectedProfile() : nullptr;
  return profile ? profile->Age : -1;
}

// Takes the next card from the drawn order and draws a new order once the old one is used up, so
// no card returns before the pass is over. The tutorial stays on card 0 and uses nothing from the
// order.
void ColorMinigame::PickRandomCard() {
  if (cardsInfo.empty()) return;
  if (tutorial) {
    currentCardIndex = 0;
  } else {
    if (randomizedIndexes.empty()) GenerateRandomIndexes();
    currentCardIndex = randomizedIndexes.front();
    randomizedIndexes.erase(randomizedIndexes.begin());
    // Called at each draw outside the tutorial, so also for the first card of the game and after a
    // skipped one.
    if (OnCardCompleted) OnCardCompleted();
  }
  // A card can come back in a later pass, and colours guessed earlier would count as found
  // already.
  cardsInfo[currentCardIndex].GuessedColors.clear();
  if (SpriteStripRenderer* c = card.get()) c->spriteIndex = static_cast<float>(currentCardIndex);
}

// Limits the draw to cards that have a picture: with 40 frames only rows 0 to 39 are used. An
// empty strip falls back to the whole table instead of 0 cards, because PickRandomCard needs at
// least one index in the order.
void ColorMinigame::GenerateRandomIndexes() {
  int n = CardsCount();
  std::shared_ptr<SpriteStrip> strip = card ? card->GetSpriteStrip() : nullptr;
  if (strip && strip->Count() > 0) {
    n = std::min(n, strip->Count());
  } else if (!shortageLogged_) {
    engine::Log::Error("The card strip has no frames; the cards are drawn from the whole table.",
                       this);
    shortageLogged_ = true;
  }
  bool shortage = false;
  randomizedIndexes = DrawOrder(n, shortage);
  if (shortage && !shortageLogged_) {
    engine::Log::Error("The card strip holds fewer than three cards of one or two colours.", this);
    shortageLogged_ = true;
  }
}

// Draws each index below n once, in random order, with cards of one or two colours in the first
// three places as far as they last. With n = 3, rows 0 and 1 are easy and row 2 has four colours:
// rows 0 and 1 come first in either order, then row 2 is taken and shortage is set.
std::vector<int> ColorMinigame::DrawOrder(int n, bool& shortage) {
  const auto& table = CardTable();
  n = std::clamp(n, 0, static_cast<int>(table.size()));
  std::vector<int> order, candidates;
  for (int i = 0; i < n; ++i) candidates.push_back(i);
  auto easy = [&table](int i) { return table[i].size() <= 2; };
  while (!candidates.empty()) {
    int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
    int candidate = candidates[at];
    // A refused card stays among the candidates and can be drawn again once three cards are
    // placed.
    if (order.size() < kEasyCards && !easy(candidate)) {
      // Without an easy card left the drawn one is taken: a short strip must not spin here.
      if (std::any_of(candidates.begin(), candidates.end(), easy)) continue;
      shortage = true;
    }
    order.push_back(candidate);
    candidates.erase(candidates.begin() + at);
  }
  return order;
}

void ColorMinigame::OnTap(engine::TapRecognizer& recognizer) {
  engine::Vector2 screen = recognizer.touchLocation();
  // A touch on a screen control or under a popup belongs to it.
  if (!WorldInputGate::MayAct(screen)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  HandleTap(screen, camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0)));
}

// Sorts a tap by what lies under it. Ampoules are checked first and answer even while an animation
// runs; the Ok button, the reset button and the card do not. The tap counts gathered here feed the
// interactivity score.
void ColorMinigame::HandleTap(const engine::Vector2&, const engine::Vector3& p) {
  if (AudioManager::SettingsWindowOpen() || AudioManager::ExitEpisodeOpen()) return;
  // With the help window open the tap does nothing and is not counted either.
  if (UIWindow* helper = colorMixHelper.get(); helper && helper->IsOpened()) return;

  bool hitAmpoule = false;
  const std::pair<Ampoule, SpriteAnimator*> ampoules[] = {
      {kRedAmp, redAmp.get()}, {kYellowAmp, yellowAmp.get()}, {kBlueAmp, blueAmp.get()}};
  for (const auto& [which, animator] : ampoules) {
    if (!Contains(animator, p)) continue;
    hitAmpoule = true;
    if (tutorial) {
      // The tutorial leads through card 0: phase 1 yellow, 2 Ok, 3 a tap on the card for the hint,
      // 4 yellow, 5 red, 6 Ok. That gives yellow and then orange, the two colours of the card.
      // Other ampoule taps are ignored, yet count as a hit, so they show no miss marker.
      bool accepted = ((tutorialPhase == 1 || tutorialPhase == 4) && which == kYellowAmp) ||
                      (tutorialPhase == 5 && which == kRedAmp);
      if (!accepted) continue;
      ++tutorialPhase;
    } else {
      ++goodAmpTapCount;
    }
    OnAmpouleTap(which);
  }
  // Ends the handling here, so no second evaluation or card change can start over a running one.
  // The marker is shown, but the tap is not counted as wrong.
  if (isAnimating) {
    ShowMissTap(p);
    return;
  }
  bool hitButton = false;
  if (Contains(okButton.get(), p)) {
    hitButton = true;
    if (!tutorial) {
      OnOkTap();
    } else if (tutorialPhase == 2 || tutorialPhase == 6) {
      ++tutorialPhase;
      OnOkTap();
    }
  }
  if (Contains(resetButton.get(), p)) {
    hitButton = true;
    // A card cannot be skipped during the tutorial, whose steps fit card 0 only.
    if (!tutorial) OnResetTap();
  }
  if (Contains(card.get(), p)) {
    hitButton = true;
    if (!tutorial) {
      StartRoutine(DisplayColorHint(false));
    } else if (tutorialPhase == 3) {
      tutorialPhase = 4;
      StartRoutine(DisplayColorHint(false));
    }
  }
  if (hitAmpoule || hitButton) return;
  // Only a tap that met no ampoule, button or card counts as wrong, and tutorial taps are left out
  // of the counts.
  if (!tutorial) ++wrongAmpTapCount;
  ShowMissTap(p);
}

void ColorMinigame::ShowMissTap(const engine::Vector3& p) {
  // The marker's template removes itself when its animation ends.
  if (missTapTemplate)
    engine::Instantiate(missTapTemplate, engine::Vector3(p.x, p.y, -30),
                        engine::Quaternion::identity());
}

// Flips the selection, so a second tap on the same ampoule takes it back.
void ColorMinigame::OnAmpouleTap(int ampoule) {
  bool* flag = ampoule == kRedAmp      ? &redAmpSelected
               : ampoule == kYellowAmp ? &yellowAmpSelected
                                       : &blueAmpSelected;
  SpriteAnimator* animator = ampoule == kRedAmp      ? redAmp.get()
                             : ampoule == kYellowAmp ? yellowAmp.get()
                                                     : blueAmp.get();
  *flag = !*flag;
  Play(animator, *flag ? "selected" : "unselected");
  // While an animation runs the Ok button keeps its state; enabling it here would show it as ready
  // when HandleTap still ignores it.
  if (!isAnimating) UpdateOkButton();
  if (animator) AudioExtensions::PlaySound(&animator->sceneObject(), false);
}

// One ampoule gives a pure colour and two give a mix; none or all three make no valid choice.
void ColorMinigame::UpdateOkButton() {
  int selected = SelectedCount();
  Play(okButton.get(), selected == 1 || selected == 2 ? "enabled" : "disabled");
}

void ColorMinigame::OnOkTap() {
  SpriteAnimator* ok = okButton.get();
  if (!IsEnabled(ok)) return;
  AudioExtensions::PlaySound(&ok->sceneObject(), false);
  Play(ok, "press");
  // Set before the routine starts, so that the next tap already finds the buttons blocked.
  isAnimating = true;
  StartRoutine(EvaluateColor());
}

// Skips the card. The event is sent before ChangeCard picks a new one, because CardNumber reads
// the current card.
void ColorMinigame::OnResetTap() {
  SpriteAnimator* reset = resetButton.get();
  if (!IsEnabled(reset)) return;
  Play(reset, "press");
  AudioExtensions::PlaySound(&reset->sceneObject(), false);
  isAnimating = true;
  AnalyticsHelper::RegisterDesignEvent(
      {std::string("Minigame01"), std::string("CardSkipped"), "Card" + CardNumber()});
  StartRoutine(ChangeCard(false));
}

void ColorMinigame::UnselectAll() {
  redAmpSelected = yellowAmpSelected = blueAmpSelected = false;
  Play(redAmp.get(), "unselected");
  Play(yellowAmp.get(), "unselected");
  Play(blueAmp.get(), "unselected");
}

// Writes the card's colour properties for all six names, whatever the card holds. Hiding with
// keepGuessed leaves the colours already found in view; showing ignores that flag.
void ColorMinigame::SetAllColors(bool shown, bool keepGuessed) {
  SpriteStripRenderer* c = card.get();
  if (!c) return;
  const CardInfo* info = current();
  for (const char* name : colorNames) {
    bool guessed = info && std::find(info->GuessedColors.begin(), info->GuessedColors.end(),
                                     name) != info->GuessedColors.end();
    if (!shown && keepGuessed && guessed) continue;
    c->SetMaterialColorProperty(std::string("_") + name + "Color",
                                shown ? DisplayColor(name) : kClear);
  }
}

// Plays out one confirmed mix: the ball enters, the alarm lights up green or red, then the machine
// is put back. It takes about three seconds either way, and longer when the card is finished.
// Parts are looked at again after each wait, since they can be destroyed while the routine sleeps.
engine::Routine ColorMinigame::EvaluateColor() {
  std::string color = Mix(redAmpSelected, yellowAmpSelected, blueAmpSelected);
  SpriteAnimator* ball = color == "purple"   ? purpleBall.get()
                         : color == "orange" ? orangeBall.get()
                         : color == "green"  ? greenBall.get()
                         : color == "red"    ? redBall.get()
                         : color == "yellow" ? yellowBall.get()
                                             : blueBall.get();
  // A plain pointer could dangle after the waits; the Ref reads as null once the ball is gone.
  engine::Ref<SpriteAnimator> ballRef(ball);
  Play(resetButton.get(), "disabled");
  Play(ball, "enter");
  AudioExtensions::PlaySound(machinery.get(), false);
  co_await engine::Seconds(0.5f);

  auto* lightAnimator = alarmLight ? alarmLight->GetComponent<SpriteAnimator>() : nullptr;
  Play(lightAnimator, "blink");
  auto tintAlarm = [this](const engine::Color& c) {
    if (alarm) alarm->tint = c;
    if (alarmLight) alarmLight->tint = c;
  };
  // This pointer is used across the waits below, so cardsInfo must not be refilled or resized
  // while the routine runs.
  CardInfo* info = currentCardIndex >= 0 ? &cardsInfo[currentCardIndex] : nullptr;
  bool right =
      info && std::find(info->Colors.begin(), info->Colors.end(), color) != info->Colors.end();
  if (right) {
    ++goodColorCount;
    AudioExtensions::PlaySound(correctSound.get(), false);
    tintAlarm(kGreen);
    if (happySparkles) happySparkles->SetEnabled(true);
    co_await engine::Seconds(1.5f);
    AudioExtensions::PlaySound(cardColorAppear.get(), false);
    // Mixing a colour found earlier is still right and adds to the good count, but it is stored
    // once. The size comparison further down depends on that.
    if (std::find(info->GuessedColors.begin(), info->GuessedColors.end(), color) ==
        info->GuessedColors.end()) {
      info->GuessedColors.push_back(color);
      if (card) card->SetMaterialColorProperty("_" + color + "Color", DisplayColor(color));
    }
    co_await engine::Seconds(1.0f);
  } else {
    ++wrongColorCount;
    AudioExtensions::PlaySound(wrongSound.get(), false);
    Play(smoke.get(), "explode");
    tintAlarm(kRed);
    co_await engine::Seconds(2.5f);
  }

  if (happySparkles) happySparkles->SetEnabled(false);
  UnselectAll();
  Play(ballRef.get(), "exit");
  // Fetched again, because the pointer from before the waits may no longer be valid.
  lightAnimator = alarmLight ? alarmLight->GetComponent<SpriteAnimator>() : nullptr;
  Play(lightAnimator, "stop");
  tintAlarm(engine::Color::white());
  Play(resetButton.get(), "enabled");
  // Colours are still open, so the same card goes on and taps are accepted again.
  if (!info || info->GuessedColors.size() < info->Colors.size()) {
    isAnimating = false;
    co_return;
  }

  // The happy ending plays with the board at the origin and unscaled. This also gives
  // ApplyWideScreenOffset a fixed start: on a wide screen the board then stands at y = -130 after
  // each card.
  if (engine::SceneObject* board = gameObj.get()) {
    board->transform().SetPosition(engine::Vector3(0, 0, 0));
    board->transform().SetLocalScale(engine::Vector3(1, 1, 1));
  }
  if (engine::SceneObject* happy = happyEnding.get()) {
    happy->SetActive(true);
    Play(FindPart<SpriteAnimator>(*happy, "tamselhappy"), "default");
    AudioExtensions::PlaySound(happy, false);
  }
  co_await engine::Seconds(3.0f);
  if (engine::SceneObject* happy = happyEnding.get()) happy->SetActive(false);
  ApplyWideScreenOffset();
  AnalyticsHelper::RegisterDesignEvent(
      {std::string("Minigame01"), std::string("CardCompleted"), "Card" + CardNumber()});
  ++completedCardsCount;
  if (tutorial) {
    if (engine::Animator* hand = tutorialHand.get()) hand->sceneObject().SetActive(false);
    if (MinigameEndTutorialPopup* popup = tutorialEndPopup.get()) {
      // The popup can outlive the game, so its answer goes through a Ref.
      engine::Ref<ColorMinigame> self(this);
      popup->OpenPanel([self](bool play) {
        if (ColorMinigame* game = self.get()) game->EndTutorialAnswered(play);
      });
    } else {
      engine::Log::Error("The colour game has no end-of-tutorial popup; it plays on.", this);
      EndTutorialAnswered(true);
    }
    co_return;
  }
  // Has to come before ChangeCard, which clears the counts and the start time and moves on to
  // another card number. A tutorial card left the routine above and is not recorded.
  RegisterChildStats();
  co_await engine::Seconds(1.5f);
  co_await ChangeCard(false);
}

// Yes leaves the tutorial for the normal game. No sends the replay event, shows the hand again and
// returns to phase 1 with card 0.
void ColorMinigame::EndTutorialAnswered(bool play) {
  if (play) {
    tutorial = false;
    MinigameManager::PlayAgainWithoutTutorial();
    return;
  }
  AnalyticsHelper::RegisterDesignEvent({std::string("Minigame01"), std::string("TutorialReplay")});
  if (engine::Animator* hand = tutorialHand.get()) hand->sceneObject().SetActive(true);
  // The tutorial flag is still set on this path, so the call only resets the phase and the hand
  // routine already running carries on.
  StartTutorial();
  StartRoutine(ChangeCard(false));
  isAnimating = false;
}

// Brings in a card, shows its colours once and then frees the controls. With firstChange the card
// was already picked by Start, so the leaving animation and the draw are left out.
engine::Routine ColorMinigame::ChangeCard(bool firstChange) {
  wrongColorCount = goodColorCount = goodAmpTapCount = wrongAmpTapCount = 0;
  // The clock starts before the waits of this routine, so the animation and the long hint are part
  // of the time measured for coordination.
  startTime = engine::Time::time();
  isAnimating = true;
  UnselectAll();
  engine::SceneObject* holder =
      card ? (card->transform().parent() ? &card->transform().parent()->sceneObject() : nullptr)
           : nullptr;
  engine::Ref<engine::SceneObject> parent(holder);
  if (!firstChange) {
    Trigger(parent.get(), "Change");
    co_await engine::Seconds(0.8f);
    // The old card's colours are cleared before the picture changes, otherwise they would show on
    // the new card.
    SetAllColors(false, false);
    PickRandomCard();
  } else {
    Play(resetButton.get(), "disabled");
  }
  AudioExtensions::PlaySound(parent.get(), false);
  co_await engine::Seconds(2.0f);
  co_await DisplayColorHint(true);
  SetAllColors(false, false);
  Play(resetButton.get(), "enabled");
  isAnimating = false;
}

// Shows the card's colours for a moment, about 2.3 seconds in all for the long form and 2.1 for
// the short one. Both buttons are disabled meanwhile through their animation state. The trigger
// goes to the card's parent object, and nothing is triggered if there is none.
engine::Routine ColorMinigame::DisplayColorHint(bool longHint) {
  Play(resetButton.get(), "disabled");
  Play(okButton.get(), "disabled");
  engine::SceneObject* holder =
      card ? (card->transform().parent() ? &card->transform().parent()->sceneObject() : nullptr)
           : nullptr;
  engine::Ref<engine::SceneObject> parent(holder);
  Trigger(parent.get(), "Squeeze");
  co_await engine::Seconds(0.3f);
  if (card) AudioExtensions::PlaySound(card.get(), false);
  SetAllColors(true, false);
  co_await engine::Seconds(longHint ? 2.0f : 1.8f);
  Trigger(parent.get(), "Squeeze");
  // Colours the player has already found stay visible after the hint.
  SetAllColors(false, true);
  Play(resetButton.get(), "enabled");
  int selected = SelectedCount();
  // The selection may have changed during the hint, so it is counted afresh; with none or three
  // selected the button stays disabled as set above.
  if (selected == 1 || selected == 2) Play(okButton.get(), "enabled");
}

// Called while a tutorial runs, it only goes back to phase 1. Starting the hand routine again
// would leave two of them sending triggers to the same hand.
void ColorMinigame::StartTutorial() {
  tutorialPhase = 1;
  if (tutorial) return;
  tutorial = true;
  if (tutorialHand) StartRoutine(Tutorial());
}

// Wakes once a second and prompts the hand when the counter stands at 0: first after five seconds,
// then every nine while the phase stays the same. It ends by itself once the tutorial flag is
// cleared.
engine::Routine ColorMinigame::Tutorial() {
  co_await engine::Seconds(5.0f);
  int remembered = tutorialPhase;
  int counter = 0;
  while (tutorial) {
    if (tutorialPhase != remembered) {
      remembered = tutorialPhase;
      // A new phase sets how soon its prompt comes, as the counter must run past 8 back to 0. From
      // 4 that takes five seconds, from 6 three and from 8 one. The longest delay follows the
      // first Ok, whose evaluation takes about three seconds.
      if (remembered == 3)
        counter = 4;
      else if (remembered == 4)
        counter = 6;
      else if (remembered == 2 || remembered == 5 || remembered == 6)
        counter = 8;
    }
    if (counter == 0) {
      remembered = tutorialPhase;
      // Phases 1 to 6 have a trigger of their own, such as "TutorialP3"; after the last Ok the
      // phase is 7 and the hand rests.
      if (engine::Animator* hand = tutorialHand.get())
        hand->SetTrigger(remembered < 7 ? "TutorialP" + std::to_string(remembered) : "Idle");
    }
    counter = (counter + 1) % 9;
    co_await engine::Seconds(1.0f);
  }
  if (engine::Animator* hand = tutorialHand.get()) hand->SetTrigger("Idle");
}

// Good taps include those that unselect an ampoule; wrong ones are taps beside everything on the
// board.
float ColorMinigame::CalculateInteractivity() {
  return Ratio(goodAmpTapCount, wrongAmpTapCount,
               childPerformanceSettings.InteractivityBonus.Evaluate(Age()));
}

// Compares right with wrong mixes. On a card with two colours, finding one of them twice gives 3
// right; with 2 wrong and a bonus of 1 the result is 3 / (3 + 1) = 0.75.
float ColorMinigame::CalculateRecognition() {
  return Ratio(goodColorCount, wrongColorCount,
               childPerformanceSettings.RecognitionBonus.Evaluate(Age()));
}

// Full score up to the minimum time, falling evenly to 0 at the maximum. With 25 and 45 seconds, a
// card that took 35 gives 1 - 10 / 20 = 0.5.
float ColorMinigame::CalculateCoordination() {
  float min = childPerformanceSettings.CoordinationMinDuration.Evaluate(Age());
  float max = childPerformanceSettings.CoordinationMaxDuration.Evaluate(Age());
  // Equal or reversed limits would divide by zero or turn the slope round, so the minimum alone
  // decides between 1 and 0.
  if (max <= min) return engine::Time::time() - startTime <= min ? 1.0f : 0.0f;
  return 1 - engine::Mathf::Clamp01((engine::Time::time() - startTime - min) / (max - min));
}

// Stores the three scores of the current card, limited to 0 to 1, under a name such as
// "ColorMatchCard07". Nothing is stored when the profile manager is gone, as while the app quits.
void ColorMinigame::RegisterChildStats() {
  float interactivity = engine::Mathf::Clamp01(CalculateInteractivity());
  float coordination = engine::Mathf::Clamp01(CalculateCoordination());
  float recognition = engine::Mathf::Clamp01(CalculateRecognition());
  if (ProfileManager* profiles = ProfileManager::Instance())
    profiles->AddPlayedGame("ColorMatchCard" + CardNumber(), interactivity, coordination,
                            recognition);
}
