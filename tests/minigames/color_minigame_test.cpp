// The colour game on a small board: mixing, the card order, a card played by a colour
// oracle with misses, a wrong mix and a skip, the host's card counter, and the tutorial.
#include "minigames/colour/color_minigame.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "minigames/colour/minigame01_manager.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

struct Ampoules {
  bool red, yellow, blue;
};

// The ampoules a colour is mixed from.
Ampoules Recipe(const std::string& colour) {
  static const std::map<std::string, Ampoules> recipes = {
      {"purple", {true, false, true}},  {"orange", {true, true, false}},
      {"green", {false, true, true}},   {"red", {true, false, false}},
      {"yellow", {false, true, false}}, {"blue", {false, false, true}}};
  // An unknown name throws here instead of passing as a recipe without ampoules.
  return recipes.at(colour);
}

TEST(ColorMixTest, EverySetOfAmpoulesMixesOneColour) {
  struct Case {
    Ampoules a;
    const char* colour;
  };
  // Three ampoules that are each in or out give eight sets, all listed. No ampoule gives an empty
  // name, and all three give purple, the same as red with blue.
  for (Case c : {Case{{false, false, false}, ""}, Case{{true, false, false}, "red"},
                 Case{{false, true, false}, "yellow"}, Case{{false, false, true}, "blue"},
                 Case{{true, true, false}, "orange"}, Case{{true, false, true}, "purple"},
                 Case{{false, true, true}, "green"}, Case{{true, true, true}, "purple"}})
    EXPECT_EQ(ColorMinigame::Mix(c.a.red, c.a.yellow, c.a.blue), c.colour);
  // The way back: the recipe of each name must mix to that same name, and its display colour must
  // be opaque. An unknown name, as checked below, gets alpha 0 instead.
  for (const char* name : ColorMinigame::colorNames) {
    Ampoules a = Recipe(name);
    EXPECT_EQ(ColorMinigame::Mix(a.red, a.yellow, a.blue), name);
    EXPECT_EQ(ColorMinigame::DisplayColor(name).a, 1);
  }
  EXPECT_EQ(ColorMinigame::DisplayColor("pink").a, 0);
}

TEST(ColorCardOrderTest, EveryPassShowsEachCardOnceAndStartsWithThreeEasyCards) {
  const auto& table = ColorMinigame::CardTable();
  ASSERT_EQ(table.size(), 67u);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // The seed is set once for both passes, so the second pass draws from the state the first one
    // left. A fixed seed also makes a failure repeatable.
    engine::Random::InitState(seed);
    for (int pass = 0; pass < 2; ++pass) {
      bool shortage = false;
      std::vector<int> order = ColorMinigame::DrawOrder(67, shortage);
      EXPECT_FALSE(shortage);
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(sorted.size(), 67u);
      // A sorted copy that reads 0 to 66 proves that no card is missing and none comes twice. The
      // unsorted order is kept for the check of the first three, where easy means at most two
      // colours.
      for (int i = 0; i < 67; ++i) ASSERT_EQ(sorted[i], i);
      for (int i = 0; i < 3; ++i) EXPECT_LE(table[order[i]].size(), 2u) << seed << " " << i;
    }
  }
  // A short strip: six frames hold three easy cards (0, 1, 5), five frames only two.
  engine::Random::InitState(7);
  bool shortage = false;
  std::vector<int> six = ColorMinigame::DrawOrder(6, shortage);
  EXPECT_FALSE(shortage);
  // Compared as a set, because chance decides the order of the three but not which cards they are.
  EXPECT_EQ(std::set<int>(six.begin(), six.begin() + 3), (std::set<int>{0, 1, 5}));
  std::vector<int> five = ColorMinigame::DrawOrder(5, shortage);
  // The flag was false after the draw of six, so this call must have set it. With five frames only
  // cards 0 and 1 are easy, one short of three.
  EXPECT_TRUE(shortage) << "reported, and the pass still ends";
  EXPECT_EQ(five.size(), 5u);
  EXPECT_TRUE(ColorMinigame::DrawOrder(0, shortage).empty());
}

void RegisterOnce() {
  // The initialiser of a local static runs once per process, so the types are registered a single
  // time although every test's SetUp calls this.
  static bool done = [] {
    RegisterAllTypes(engine::TypeRegistry::Global());
    return true;
  }();
  (void)done;
}

// Places of the board's parts, in world units (the fixture's camera shows them as pixels).
const Vector3 kRedAt(-400, -250, 0), kYellowAt(-250, -250, 0), kBlueAt(-100, -250, 0);
const Vector3 kOkAt(100, -250, 0), kResetAt(250, -250, 0), kCardAt(0, 150, 0);
// Clear of every collider: the button squares reach up to y -200, and the card covers x -100 to
// 100 and y 50 to 250.
const Vector2 kSky(500, 300);

// Game builds the board and MakePopup the tutorial's closing popup. A tutorial test must call
// MakePopup first, because Game hands over whatever popup holds at that moment. The pointers below
// refer to objects in the fixture's world and stay null until those helpers fill them.
class ColorGameTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    RegisterOnce();
    // Events counts by name over the whole analytics list, so entries left by an earlier test
    // would spoil the counts.
    engine::Analytics::ResetForTests();
    engine::Random::InitState(11);
  }

  SceneObject* Part(SceneObject* parent, const std::string& name, Vector3 at, bool collider) {
    SceneObject* o = world.Create(name, &parent->transform());
    o->transform().SetPosition(at);
    o->AddComponent<SpriteStripRenderer>();
    auto* animator = o->AddComponent<SpriteAnimator>();
    // Every part gets all the names, whether it uses them or not, so one helper serves buttons,
    // balls and the ending. The entries carry only a name, which is enough for tests that read the
    // current animation by name.
    for (const char* a : {"selected", "unselected", "enabled", "disabled", "press", "enter", "exit",
                          "blink", "stop", "explode", "default"}) {
      AnimationInfo info;
      info.name = a;
      animator->animations.push_back(info);
    }
    o->AddComponent<engine::AudioSource>();
    if (collider) o->AddComponent<engine::BoxCollider2D>()->size = Vector2(100, 100);
    return o;
  }

  // A game root with every part the board looks up; the host's wiring is done by hand
  // unless a host is given.
  ColorMinigame* Game(bool tutorial) {
    SceneObject* root = world.Create("ColorGame");
    // The root stays inactive until all parts and fields are in place, so the game does not start
    // on a half-built tree. It is activated at the end, followed by one frame.
    root->SetActive(false);
    auto* game = root->AddComponent<ColorMinigame>();
    // The board stands outside the root. When the game lowers it on a wide screen, the ampoules
    // and buttons keep the places that the tests tap.
    board = world.Create("Board");
    game->gameObj = board;
    Part(root, "redampoule", kRedAt, true);
    Part(root, "yellowampoule", kYellowAt, true);
    // Part names are lookup keys and must keep this exact spelling.
    Part(root, "bluampoule", kBlueAt, true);
    Part(root, "okButton", kOkAt, true);
    Part(root, "resetButton", kResetAt, true);
    for (const char* ball : {"bluesphere", "greensphere", "orangesphere", "purplesphere",
                             "redsphere", "yellowsphere", "smoke", "alarmGlass", "alarmLight"})
      Part(root, ball, Vector3(600, 0, 0), false);
    SceneObject* holder = world.Create("CardHolder", &root->transform());
    holder->AddComponent<engine::Animator>();
    holder->AddComponent<engine::AudioSource>();
    SceneObject* c = world.Create("card", &holder->transform());
    c->transform().SetPosition(kCardAt);
    cardRenderer = c->AddComponent<SpriteStripRenderer>();
    c->AddComponent<engine::BoxCollider2D>()->size = Vector2(200, 200);
    world.Create("happyParticles", &root->transform())->AddComponent<engine::ParticleSystem>();
    hand = world.Create("hand", &root->transform())->AddComponent<engine::Animator>();
    for (const char* sound : {"CorrectSound", "WrongSound", "CardColorAppear", "machinery"})
      world.Create(sound, &root->transform())->AddComponent<engine::AudioSource>();
    SceneObject* happy = world.Create("HappyEnding", &root->transform());
    Part(happy, "tamselhappy", Vector3(0, 0, 0), false);
    happy->SetActive(false);
    game->happyEnding = happy;
    game->tutorial = tutorial;
    game->tutorialEndPopup = popup;
    // Counts the cards reported as shown. The host test later puts the host's own handler in its
    // place.
    game->OnCardCompleted = [this] { ++shown; };
    root->SetActive(true);
    world.Step();
    return game;
  }

  void MakePopup() {
    SceneObject* o = world.Create("EndTutorial");
    popup = o->AddComponent<MinigameEndTutorialPopup>();
    ok = world.Create("Ok", &o->transform())->AddComponent<engine::ui::Button>();
    cancel = world.Create("Cancel", &o->transform())->AddComponent<engine::ui::Button>();
    o->SetActive(false);
    world.Step();
  }

  void TapAt(Vector3 at) { Tap(at.x, at.y); }
  // A tap toggles an ampoule, so this gives the wanted set only if none is selected beforehand.
  void Select(Ampoules a) {
    if (a.red) TapAt(kRedAt);
    if (a.yellow) TapAt(kYellowAt);
    if (a.blue) TapAt(kBlueAt);
  }
  void WaitIdle(ColorMinigame* game) {
    // A failed ASSERT in a helper marks the test as failed but leaves only the helper; the calling
    // test goes on.
    ASSERT_TRUE(world.RunUntil([&] { return !game->animating(); }, 2000));
  }
  // The card's colour property as the shader sees it.
  float Shown(const std::string& colour) {
    // Reads the alpha of a property such as _redColor: 0 is hidden, 1 is shown. Without a material
    // the result is -1, which matches neither.
    auto material = cardRenderer->GetMaterial();
    return material ? material->GetColor("_" + colour + "Color").a : -1;
  }
  int Events(const std::string& name) {
    auto events = engine::Analytics::Events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
  }

  SceneObject* board = nullptr;
  SpriteStripRenderer* cardRenderer = nullptr;
  engine::Animator* hand = nullptr;
  MinigameEndTutorialPopup* popup = nullptr;
  engine::ui::Button* ok = nullptr;
  engine::ui::Button* cancel = nullptr;
  int shown = 0;
};

TEST_F(ColorGameTest, ACardPlayedByTheOracleRecordsItsScoresAndASkipRecordsNothing) {
  ColorMinigame* game = Game(false);
  EXPECT_EQ(shown, 1) << "the first card counts";
  EXPECT_NEAR(board->transform().position().y, -130, 0.01) << "a wide screen drops the board";
  WaitIdle(game);
  int first = game->currentCard();
  std::vector<std::string> colours = game->current()->Colors;
  // The first card of a pass is an easy one, so it has at most two colours.
  ASSERT_LE(colours.size(), 2u);
  for (const std::string& c : colours) EXPECT_EQ(Shown(c), 0) << "hidden after the hint";

  // Three taps on empty sky, and one wrong mix: a colour the card lacks.
  for (int i = 0; i < 3; ++i) Tap(kSky.x, kSky.y);
  std::string wrong;
  for (const char* name : ColorMinigame::colorNames)
    if (std::find(colours.begin(), colours.end(), name) == colours.end()) wrong = name;
  int goodTaps = 0;
  // Plays one colour and counts its ampoule taps, but not the tap on OK, for the score expected
  // later. The board must be animating directly after OK, and this is why callers wait for it to
  // be idle before they go on.
  auto mix = [&](const std::string& colour) {
    Ampoules a = Recipe(colour);
    Select(a);
    goodTaps += int(a.red) + int(a.yellow) + int(a.blue);
    TapAt(kOkAt);
    EXPECT_TRUE(game->animating());
  };
  mix(wrong);
  WaitIdle(game);
  EXPECT_EQ(Shown(wrong), 0);
  for (size_t i = 0; i < colours.size(); ++i) {
    mix(colours[i]);
    // The last colour completes the card and the game moves on to the next one, so its alpha is
    // not checked; the wait below looks for the new card instead.
    if (i + 1 < colours.size()) {
      WaitIdle(game);
      EXPECT_EQ(Shown(colours[i]), 1) << "a found colour stays";
    }
  }
  ASSERT_TRUE(world.RunUntil([&] { return game->currentCard() != first; }, 2000));
  const auto& records = Records();
  ASSERT_EQ(records.size(), 1u);
  char id[32];
  // Card numbers start at 1 and have two digits, so index 6 gives ColorMatchCard07. The text
  // before the digits is 14 characters long, which is why id + 14 below yields just 07.
  std::snprintf(id, sizeof id, "ColorMatchCard%02d", first + 1);
  EXPECT_EQ(records[0].SceneId, id);
  // Bonus 1 at this age: two of the three misses count, and the one wrong mix is free.
  EXPECT_FLOAT_EQ(records[0].Interaction, goodTaps / float(goodTaps + 2));
  EXPECT_FLOAT_EQ(records[0].Recognition, 1);
  EXPECT_FLOAT_EQ(records[0].Coordination, 1);
  EXPECT_EQ(Events("Minigame01:CardCompleted:Card" + std::string(id + 14)), 1);
  EXPECT_EQ(shown, 2);

  WaitIdle(game);
  int second = game->currentCard();
  TapAt(kResetAt);
  ASSERT_TRUE(world.RunUntil([&] { return game->currentCard() != second; }, 2000));
  WaitIdle(game);
  // A skip leaves the records as they were but sends its own event, and the card that follows
  // still counts as shown.
  EXPECT_EQ(Records().size(), 1u);
  std::snprintf(id, sizeof id, "%02d", second + 1);
  EXPECT_EQ(Events("Minigame01:CardSkipped:Card" + std::string(id)), 1);
  EXPECT_EQ(shown, 3);
}

TEST_F(ColorGameTest, ThreeAmpoulesDisableOkAndTapsDuringAChangeStillToggle) {
  ColorMinigame* game = Game(false);
  // Stops inside the opening change of the first card; the check below makes sure that the next
  // tap really falls into it.
  world.StepSeconds(0.5);
  ASSERT_TRUE(game->animating());
  TapAt(kRedAt);  // during the first change: toggles, and shows the miss marker
  WaitIdle(game);
  auto* okAnimator = engine::SceneObject::Find("okButton")->GetComponent<SpriteAnimator>();
  EXPECT_EQ(okAnimator->CurrentAnimationName(), "enabled") << "the hint's end looks again";
  TapAt(kYellowAt);
  TapAt(kBlueAt);
  // Red is still selected from the tap during the change, so yellow and blue make three. Mix would
  // call that purple, but the board refuses it by disabling OK.
  EXPECT_EQ(okAnimator->CurrentAnimationName(), "disabled");
  TapAt(kOkAt);
  EXPECT_FALSE(game->animating()) << "OK cannot be pressed";
}

TEST_F(ColorGameTest, TheHostCountsShownCardsArmsThePopupAfterNineAndUnloadsAfterTheTable) {
  auto* host = world.CreateWith<Minigame01Manager>("Host");
  host->tmpCurrentConfiguration.sceneName = "Minigame01";
  // A template with nothing but a name gives the host something to hold without any package.
  host->minigameTemplate = engine::Template::FromJson({{"name", "Empty"}}, "Empty", "e.json");
  world.Step();
  ColorMinigame* game = Game(false);
  // Wire it as the host would, then count by hand past the boundaries.
  struct Access : Minigame01Manager {
    using Minigame01Manager::SetupMinigame;
    using Minigame01Manager::shouldShowNextEpisodePopup;
  };
  // Through member pointers: the host is not an Access object.
  auto setup = &Access::SetupMinigame;
  // The using declarations make the host's members accessible through Access, while the pointers
  // taken this way still have the host's class as their type. They can therefore be applied to a
  // plain Minigame01Manager.
  auto popupFlag = &Access::shouldShowNextEpisodePopup;
  (host->*setup)(game->sceneObject(), false);
  EXPECT_FALSE(game->tutorial);
  // The game's first card was reported to the fixture's counter before the host was wired, so the
  // host counts from zero here. Nine calls leave the flag down and the tenth raises it.
  for (int i = 0; i < 9; ++i) game->OnCardCompleted();
  EXPECT_FALSE(host->*popupFlag);
  game->OnCardCompleted();
  EXPECT_TRUE(host->*popupFlag) << "the tenth card";
  // 57 more calls bring the total to 67, the size of the table, and the host must still be at
  // rest. Only the call after that starts the unloading.
  for (int i = 10; i < 67; ++i) game->OnCardCompleted();
  world.Step();
  EXPECT_FALSE(host->loading());
  game->OnCardCompleted();  // the 68th
  world.Step();
  EXPECT_TRUE(host->loading()) << "unloading";
}

// A card renderer without frames (content that cannot show a card) is reported once, and
// the cards still come from the whole table, pass after pass, without a draw that spins.
TEST_F(ColorGameTest, ACardStripWithoutFramesIsReportedOnceAndTheTableStillPlays) {
  ColorMinigame* game = Game(false);
  WaitIdle(game);
  std::set<int> seen;
  // The opening card is not put into the set, so it is found only when the next pass brings it.
  // That takes 66 skips to end the first pass and at most 67 more, 133 in all, within the limit of
  // 134.
  for (int i = 0; i < 2 * 67; ++i) {
    int before = game->currentCard();
    TapAt(kResetAt);
    // The last card of one pass may also be the first of the next. Waiting only for a different
    // number would then run to the limit, so an idle board ends the wait as well.
    ASSERT_TRUE(world.RunUntil([&] { return game->currentCard() != before || !game->animating(); },
                               2000));
    WaitIdle(game);
    seen.insert(game->currentCard());
    if (seen.size() == 67) break;
  }
  EXPECT_EQ(seen.size(), 67u) << "every card of the table comes";
  int reports = 0;
  for (const auto& line : log.Lines())
    if (line.message.find("card strip has no frames") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

TEST_F(ColorGameTest, TheTutorialAcceptsOnlyItsStepsAndEndsWithThePopup) {
  MakePopup();
  ColorMinigame* game = Game(true);
  EXPECT_EQ(game->currentCard(), 0);
  EXPECT_EQ(shown, 0) << "the tutorial card is not counted";
  WaitIdle(game);
  struct Step {
    Vector3 at;
    int phaseAfter;
  };
  // Wrong taps first in each phase, then the accepted one.
  const Step steps[] = {{kBlueAt, 1}, {kRedAt, 1},   {kOkAt, 1},   {kYellowAt, 2}, {kCardAt, 2},
                        {kOkAt, 3},   {kResetAt, 3}, {kCardAt, 4}, {kRedAt, 4},    {kYellowAt, 5},
                        {kBlueAt, 5}, {kRedAt, 6},   {kCardAt, 6}, {kOkAt, 7}};
  // The accepted taps are yellow and OK, then the card, then yellow, red and OK, which mix yellow
  // and orange. Every other tap must leave the phase unchanged. Phases 3 and 4 begin with a change
  // on the board that has to finish before the next tap.
  for (const Step& s : steps) {
    TapAt(s.at);
    EXPECT_EQ(game->phase(), s.phaseAfter) << s.at.x << "," << s.at.y;
    if (s.phaseAfter == 3 || s.phaseAfter == 4) WaitIdle(game);
    if (s.phaseAfter == 4) world.StepSeconds(2.5);  // the short hint
  }
  EXPECT_EQ(Shown("yellow"), 1) << "yellow found in phase 2";
  ASSERT_TRUE(world.RunUntil([&] { return popup->IsOpened(); }, 2000));
  EXPECT_FALSE(hand->sceneObject().activeSelf());
  EXPECT_EQ(Events("Minigame01:CardCompleted:Card01"), 1);
  EXPECT_TRUE(Records().empty()) << "the tutorial card records nothing";

  world.Step(2);
  // Cancel on this popup means playing the tutorial again: the hand returns, the phase goes back
  // to 1 and card 0 starts with its colours hidden.
  cancel->Press();
  ASSERT_TRUE(world.RunUntil([&] { return !popup->IsOpened(); }, 200));
  EXPECT_EQ(Events("Minigame01:TutorialReplay"), 1);
  EXPECT_TRUE(hand->sceneObject().activeSelf());
  EXPECT_EQ(game->phase(), 1);
  world.StepSeconds(1);
  EXPECT_EQ(game->currentCard(), 0);
  EXPECT_EQ(Shown("yellow"), 0) << "the replayed card starts hidden";
  EXPECT_EQ(Shown("orange"), 0);
  EXPECT_FALSE(game->animating()) << "taps of the replay are accepted during its change";
  TapAt(kYellowAt);
  EXPECT_EQ(game->phase(), 2);
}

TEST_F(ColorGameTest, OkAtTheEndOfTheTutorialAsksTheHostToPlayAgain) {
  MakePopup();
  ColorMinigame* game = Game(true);
  WaitIdle(game);
  // The same accepted taps as in the test above, without the wrong ones between them.
  for (Vector3 at : {kYellowAt, kOkAt}) TapAt(at);
  WaitIdle(game);
  TapAt(kCardAt);
  world.StepSeconds(2.5);
  for (Vector3 at : {kYellowAt, kRedAt, kOkAt}) TapAt(at);
  ASSERT_TRUE(world.RunUntil([&] { return popup->IsOpened(); }, 2000));
  world.Step(2);
  ok->Press();
  ASSERT_TRUE(world.RunUntil([&] { return !popup->IsOpened(); }, 200));
  // OK leaves the tutorial mode. No host is wired in this test, so the request to go on shows only
  // as the line in the log.
  EXPECT_FALSE(game->tutorial);
  EXPECT_TRUE(log.Contains("FAKE GO TO NEXT SCENE!"));
}

}  // namespace
