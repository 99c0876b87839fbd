// The forest game's pieces on a level built in the test: the item draws (distinct frames,
// three wanted items, eye groups), levels that cannot be drawn, item fades, taps through the
// lens and their counts, the expand button's refusals, the scores by age, the idle hint, the
// wallet's cards, catches and shifts, and where the wallet stops by screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "demo_content/builder/forest_recipes.h"
#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/forest/find_object_controlls.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/forest_items.h"
#include "minigames/forest/wallet.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Builds the smallest game the tests can drive: game, controls and wallet point at one another as
// in a scene, and Level hangs a fresh set of items below gameTransf. Tests then call the draw, the
// taps and the wallet directly.
class ForestTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    static bool done = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)done;
    engine::Random::InitState(7);
    root = world.Create("ForestGame");
    // The root is inactive while the parts are wired, so that no component starts with half of its
    // references set.
    root->SetActive(false);
    game = root->AddComponent<FindObjectMinigame>();
    controls = root->AddComponent<FindObjectControlls>();
    game->findObjControlls = controls;
    // The level flow is driven by hand here: its start (intro, package loading) stays off.
    game->SetEnabled(false);
    SceneObject* lens = world.Create("Mask", &root->transform());
    lens->transform().SetPosition(Vector3(0, 0, 1));
    lens->AddComponent<engine::CircleCollider2D>()->radius = 150;
    controls->mask = lens;
    SceneObject* expand = world.Create("ExpandButton", &root->transform());
    // The button's circle spans x from -620 to -500 and y from 170 to 290, clear of the item row
    // at y = 0, so a tap on it cannot also hit an item.
    expand->transform().SetPosition(Vector3(-560, 230, -5));
    expand->AddComponent<engine::CircleCollider2D>()->radius = 60;
    controls->ExpandButton = expand;
    SceneObject* holder = world.Create("Wallet", &root->transform());
    wallet = holder->AddComponent<Wallet>();
    wallet->minigameLogic = game;
    wallet->offset = 40;
    wallet->walletBg = world.Create("WalletBg", &holder->transform());
    // Entry 0 is the rest position of the background and entry i + 1 that of slot i. The wallet's
    // refresh puts the tray back to these, so the order of the pushes below matters.
    wallet->startPosition = {Vector3(0, 0, 1)};
    // The slots stand one above the other at y = 180, 0 and -180, one for each wanted item.
    for (int i = 0; i < 3; ++i) {
      SceneObject* slot = world.Create("Slot" + std::to_string(i + 1), &holder->transform());
      slot->transform().SetLocalPosition(Vector3(0, 180 - 180.0f * i, -1));
      slot->AddComponent<engine::Animator>();
      wallet->transformSpawn.push_back(slot);
      wallet->startPosition.push_back(slot->transform().localPosition());
    }
    // A card is drawn by a SpriteStripRenderer like the items themselves, which lets the tests
    // compare spriteIndex on both sides.
    wallet->itemWalletPref = engine::Template::FromJson({{"name", "Card"},
                                                         {"components",
                                                          {{{"type", "MeshFilter"}},
                                                           {{"type", "MeshRenderer"}},
                                                           {{"type", "SpriteStripRenderer"}}}}},
                                                        "Card", "card.json");
    game->wallet = holder;
    game->gameTransf = world.Create("Levels", &root->transform());
    // The table is indexed by level, so it needs an entry for index 4, the level with eye groups.
    // Nine leaves room for seven items with distinct frames.
    game->maxSpriteIndex = {9, 9, 9, 9, 9};
    // Activation comes after the wiring, and one frame lets the components start before a test
    // adds its level.
    root->SetActive(true);
    world.Step();
  }
  // A level with `count` items in a row 150 apart (the first at x = -300), each carrying
  // what an item of a level package carries; `withState` false leaves the last one bare.
  SceneObject* Level(int count, bool withState = true) {
    // The items are 100 wide at a spacing of 150, so neighbours are 50 apart and a tap at an
    // item's centre hits no other. Four items stand at x = -300, -150, 0 and 150.
    SceneObject* level = world.Create("Level", &game->gameTransf->transform());
    SceneObject* spawn = world.Create("Spawn_points", &level->transform());
    spawn->AddComponent<Randomizer>()->helpIndicator =
        engine::Template::FromJson({{"name", "Hint"}}, "Hint", "hint.json");
    for (int i = 0; i < count; ++i) {
      SceneObject* item = world.Create("Item" + std::to_string(i + 1), &spawn->transform());
      item->transform().SetLocalPosition(Vector3(-300 + 150.0f * i, 0, 0));
      item->AddComponent<engine::MeshRenderer>();
      item->AddComponent<SpriteStripRenderer>()->spriteStripName = "Items";
      item->AddComponent<SpriteAnimator>()->animations.push_back({"blink", 8, 15, true});
      item->AddComponent<engine::Animator>();
      item->AddComponent<engine::AudioSource>()->playOnAwake = false;
      item->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(100, 100);
      if (withState || i + 1 < count) item->AddComponent<statusItem>();
    }
    SceneObject* pg = world.Create("Animated_Pg", &level->transform());
    // The character covers x from -525 to -355 and y from -345 to -155. The item row reaches down
    // to y = -50, so an item is on the character only when a test moves it there.
    pg->transform().SetPosition(Vector3(-440, -250, 0));
    pg->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(170, 190);
    // The level flow is disabled, so the level, its Randomizer and its character are handed to the
    // game here. This comes after the items are built, and Items and Wanted depend on it through
    // game->randomizer.
    game->currentLevel = level;
    game->setRandomizer(*level);
    game->pg_Animated = pg;
    return level;
  }
  // The pointers are borrowed from the level and dangle once a test destroys it.
  std::vector<statusItem*> Items() {
    std::vector<statusItem*> out;
    for (const auto& ref : game->randomizer->itemsInGame) out.push_back(ref.get());
    return out;
  }
  // Keeps the item order, which is also the order of cards and hints. A caught item stays in the
  // list, since a catch sets collected and leaves collectables as it was.
  std::vector<statusItem*> Wanted() {
    std::vector<statusItem*> out;
    for (statusItem* item : Items())
      if (item->collectables) out.push_back(item);
    return out;
  }
  float Frame(statusItem* item) { return item->GetComponent<SpriteStripRenderer>()->spriteIndex; }
  // Opens the three switches that the disabled level flow would otherwise open: buttons, items and
  // the dragging of the lens.
  void Play() {
    controls->UI_interactable = controls->itemInteractables = controls->lensDraggable = true;
  }
  // Moved objects reach the physics world at the next frame.
  void LensTo(const Vector3& p) {
    controls->mask->transform().SetPosition(Vector3(p.x, p.y, 1));
    world.Step();
  }

  SceneObject* root = nullptr;
  FindObjectMinigame* game = nullptr;
  FindObjectControlls* controls = nullptr;
  Wallet* wallet = nullptr;
};

// Runs the draw twenty times on one level, so each draw must also clear the wanted marks of the
// one before; otherwise more than three would add up.
TEST_F(ForestTest, EachDrawGivesDistinctFramesAndThreeWantedItems) {
  for (int levelIndex : {0, 4}) {
    SCOPED_TRACE(levelIndex);
    game->currentIndexLevel = levelIndex;
    SceneObject* level = Level(7);
    // The names are gathered in item order, so the same trio gives the same vector and is stored
    // once. More than one entry proves that the choice varies.
    std::set<std::vector<std::string>> sets;
    for (int draw = 0; draw < 20; ++draw) {
      ASSERT_TRUE(game->generateRandomItems(*level));
      std::set<float> frames;
      std::vector<std::string> wanted;
      for (statusItem* item : Items()) {
        float f = Frame(item);
        frames.insert(f);
        // For example, a drawn 3 shows frame 24 and its animation record runs from 24 to 31. The
        // record has to move with the frame, or the item would blink with the eyes of another
        // group.
        if (levelIndex == 4) {
          // Eye groups: a drawn n shows frame 8n and plays 8n .. 8n + 7; group 0 never shows.
          EXPECT_EQ(static_cast<int>(f) % 8, 0);
          EXPECT_GE(f, 8);
          const AnimationInfo& record = item->m_spriteAnim->animations[0];
          EXPECT_EQ(record.startFrame, static_cast<int>(f));
          EXPECT_EQ(record.endFrame, static_cast<int>(f) + 7);
          EXPECT_FALSE(item->m_spriteAnim->play);
        }
        if (item->collectables) wanted.push_back(item->sceneObject().name);
      }
      // A set drops duplicates, so seven entries for seven items mean that no frame was given
      // twice.
      EXPECT_EQ(frames.size(), 7u) << "no two items look alike";
      EXPECT_EQ(wanted.size(), 3u);
      EXPECT_EQ(game->randomizer->howManyItemToCollect(), 3);
      sets.insert(wanted);
    }
    EXPECT_GT(sets.size(), 1u) << "the wanted set changes between draws";
    // The level goes at once, not at the end of the frame, so the next round starts without the
    // old items.
    engine::DestroyImmediate(level);
  }
}

// Each case breaks one condition of the draw: two items cannot supply three wanted ones, five
// frames cannot make six items distinct, and an item without its statusItem cannot take part. A
// draw that retried until it succeeded would not return.
TEST_F(ForestTest, ALevelThatCannotBeDrawnIsReportedInsteadOfDrawnForever) {
  struct Case {
    const char* what;
    int items;
    int frames;
    bool withState;
  } cases[] = {{"two items", 2, 9, true},
               {"fewer frames than items", 6, 5, true},
               {"an item without its state", 5, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table shrinks to one entry, which index 0 reads as the limit for this case.
    game->maxSpriteIndex = {c.frames};
    game->currentIndexLevel = 0;
    // Without this, the error of an earlier case would satisfy the check for a later one.
    log.Clear();
    SceneObject* level = Level(c.items, c.withState);
    EXPECT_FALSE(game->generateRandomItems(*level));
    // The refusal is also kept as a state of the game, apart from the return value.
    EXPECT_TRUE(game->levelMalformed());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be played"));
    EXPECT_EQ(game->randomizer->howManyItemToCollect(), 0);
    engine::DestroyImmediate(level);
  }
}

// The hint goes to the first wanted item not yet collected, so catching them in item order moves
// it on by one each round.
TEST_F(ForestTest, CatchesCountDownAndTheHintMarksOnlyAMissingItem) {
  SceneObject* level = Level(6);
  ASSERT_TRUE(game->generateRandomItems(*level));
  std::vector<statusItem*> wanted = Wanted();
  for (int left = 3; left > 0; --left) {
    EXPECT_EQ(game->randomizer->howManyItemToCollect(), left);
    game->randomizer->LuminolEffect();
    SceneObject* hint = game->randomizer->getCurrentIndicator();
    ASSERT_NE(hint, nullptr);
    // With 3, 2 and 1 left this picks wanted[0], wanted[1] and wanted[2].
    statusItem* first = wanted[3 - left];
    EXPECT_FLOAT_EQ(hint->transform().position().x, first->transform().position().x);
    EXPECT_FLOAT_EQ(hint->transform().position().z, -5);
    // The old hint is removed by hand, so the next lookup can find only a hint made after it, and
    // the last one finds none.
    engine::DestroyImmediate(hint);
    first->pickObject();
  }
  EXPECT_EQ(game->randomizer->howManyItemToCollect(), 0);
  game->randomizer->LuminolEffect();
  EXPECT_EQ(game->randomizer->getCurrentIndicator(), nullptr) << "nothing left to hint at";
}

// The half second covers what is left of the fade: from 0.5 the alpha gains 0.5 in 0.5 s, so it is
// near 0.75 after 0.25 s. At 0.52 s the fade is over and the alpha is exactly 1.
TEST_F(ForestTest, AFadeFromHalfTransparentReachesFullOpacityInHalfASecond) {
  Level(3);
  statusItem* item = Items()[0];
  auto* strip = item->GetComponent<SpriteStripRenderer>();
  strip->tint.a = 0.5f;
  item->FadeIn();
  world.StepSeconds(0.25);
  EXPECT_FALSE(item->fadeFinished);
  EXPECT_NEAR(strip->tint.a, 0.75f, 0.03f);
  world.StepSeconds(0.27);
  EXPECT_TRUE(item->fadeFinished);
  EXPECT_FLOAT_EQ(strip->tint.a, 1);
}

TEST_F(ForestTest, TapsReachItemsOnlyThroughTheLensAndCountAsTheRulesSay) {
  SceneObject* level = Level(4);
  ASSERT_TRUE(game->generateRandomItems(*level));
  world.StepSeconds(1.5);  // the cards are rebuilt
  std::vector<statusItem*> items = Items();
  // The random draw is replaced by a known set with one wanted item, so the expected counts do not
  // depend on the seed.
  for (statusItem* item : items) item->collectables = false;
  statusItem* ordinary = items[0];
  statusItem* wantedItem = items[1];
  wantedItem->collectables = true;
  // The cards still show the drawn trio; they are rebuilt so that the catch below finds a card for
  // its item.
  game->randomizer->StartRoutine(wallet->updateSpriteInCards());
  world.StepSeconds(1.5);  // the cards follow the wanted item set here
  // The wanted item lies under the ordinary one, later in item order.
  wantedItem->transform().SetPosition(ordinary->transform().position());
  world.Step();
  Play();

  // Outside the lens: the item under the finger is never reached.
  LensTo(Vector3(300, 300, 1));
  // The lens centre is about 670 away from the item and its radius is 150, so the tap falls
  // outside it.
  controls->TapAt(ordinary->transform().position());
  EXPECT_FALSE(wantedItem->collected);
  EXPECT_EQ(controls->goodTapCount + controls->goodItemCount + controls->wrongItemCount, 0);

  // Through the lens: the last hit decides, one good item, one good tap.
  LensTo(ordinary->transform().position());
  controls->TapAt(ordinary->transform().position());
  EXPECT_TRUE(wantedItem->collected);
  EXPECT_EQ(controls->goodItemCount, 1);
  EXPECT_EQ(controls->wrongItemCount, 0);
  EXPECT_EQ(controls->goodTapCount, 1);
  EXPECT_FALSE(controls->itemInteractables) << "locked until the flight has ended";

  // An ordinary item on the character counts as a good item tap.
  controls->itemInteractables = true;
  statusItem* other = items[2];
  // The item is not wanted, so its place on the character is the one thing that can make it count
  // as good.
  other->transform().SetPosition(game->pg_Animated->transform().position());
  world.Step();
  LensTo(other->transform().position());
  controls->TapAt(other->transform().position());
  EXPECT_EQ(controls->goodItemCount, 2);
  EXPECT_EQ(controls->wrongItemCount, 0);
  EXPECT_EQ(controls->goodTapCount, 2);

  // A plain ordinary item is a wrong one.
  statusItem* last = items[3];
  // This item is still in the row at x = 150, away from the character, so nothing excuses the tap.
  LensTo(last->transform().position());
  controls->TapAt(last->transform().position());
  EXPECT_EQ(controls->wrongItemCount, 1);
  EXPECT_EQ(controls->goodTapCount, 3);
  // Here 3 >= 2 + 1. Interactivity relies on this relation to stay at 1 or above.
  EXPECT_GE(controls->goodTapCount, controls->goodItemCount + controls->wrongItemCount);
}

// Checks the two conditions one at a time, then both together, with the same tap position
// throughout. The lens rests at the origin, about 605 from the button, so the button does not need
// the lens over it.
TEST_F(ForestTest, TheExpandButtonActsOnlyWhileControlsAreOpenAndSomethingIsLeft) {
  SceneObject* level = Level(4);
  ASSERT_TRUE(game->generateRandomItems(*level));
  const Vector3 button = controls->ExpandButton->transform().position();
  Play();
  controls->UI_interactable = false;
  controls->TapAt(button);
  EXPECT_FALSE(controls->magnifyingPressed) << "refused while the controls are closed";
  controls->UI_interactable = true;
  for (statusItem* item : Wanted()) item->pickObject();
  controls->TapAt(button);
  EXPECT_FALSE(controls->magnifyingPressed) << "refused once all three are found";
  // Undoing one catch leaves something to find again, which is the only change between the refused
  // tap and the accepted one.
  Wanted()[0]->collected = false;
  controls->TapAt(button);
  EXPECT_TRUE(controls->magnifyingPressed);
  // An accepted press closes the items and the lens, so neither reacts while the button's action
  // runs.
  EXPECT_FALSE(controls->itemInteractables);
  EXPECT_FALSE(controls->lensDraggable);
}

// Recognition is 3 good of 5 item taps = 0.6 at age 3, while age 2 gets 1 for the same taps.
// Coordination falls in a straight line between the table's ends: at age 2, 40 s gives (55 - 40) /
// 30 = 0.5; at age 3, 40 s gives (50 - 40) / 15 = 2/3.
TEST_F(ForestTest, ScoresFollowTheAgeTables) {
  struct Case {
    int age;
    float seconds;
    float recognition;
    float coordination;
  } cases[] = {{2, 25, 1, 1},    {2, 40, 1, 0.5f},        {2, 55, 1, 0},
               {3, 35, 0.6f, 1}, {3, 40, 0.6f, 2.0f / 3}, {3, 50, 0.6f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SCOPED_TRACE(c.seconds);
    ProfileManager::Instance()->GetSelectedProfile()->Age = c.age;
    // The reset comes before the values are set, so that it cannot overwrite them.
    controls->ResetChildStats();
    // The start is moved back in time, so the elapsed seconds are right without stepping the
    // world.
    controls->startTime = engine::Time::time() - c.seconds;
    controls->goodItemCount = 3;
    controls->wrongItemCount = 2;
    controls->goodTapCount = 5;
    EXPECT_NEAR(controls->CalculateRecognition(), c.recognition, 1e-5);
    EXPECT_NEAR(controls->CalculateCoordination(), c.coordination, 1e-3);
    EXPECT_GE(controls->CalculateInteractivity(), 1) << "every item tap is also a good tap";
  }
  game->currentIndexLevel = 4;
  controls->RegisterChildStats();
  ASSERT_FALSE(Records().empty());
  // The record numbers levels from 1 with two digits, so index 4 becomes 05.
  EXPECT_EQ(Records().back().SceneId, std::string("ForestLumpGame05"));
  EXPECT_FLOAT_EQ(Records().back().Interaction, 1) << "clamped";
}

// The wait runs from the last tap, not from the start of the level: after the tap on nothing, 23 s
// have passed in total but only 11.5 s of waiting. The further 0.7 s brings the wait to 12.2 s and
// the hint appears.
TEST_F(ForestTest, TheIdleHintShowsAfterTwelveSecondsWithoutATap) {
  SceneObject* level = Level(5);
  ASSERT_TRUE(game->generateRandomItems(*level));
  // The wait is measured from this value, so it is set to now before the routine starts.
  controls->lastTapTime = engine::Time::time();
  controls->startLuminol();
  world.StepSeconds(11.5);
  EXPECT_EQ(game->randomizer->getCurrentIndicator(), nullptr);
  Play();
  controls->TapAt(Vector3(600, -380, 0));  // a tap on nothing restarts the wait
  world.StepSeconds(11.5);
  EXPECT_EQ(game->randomizer->getCurrentIndicator(), nullptr);
  world.StepSeconds(0.7);
  SceneObject* hint = game->randomizer->getCurrentIndicator();
  ASSERT_NE(hint, nullptr);
  EXPECT_FLOAT_EQ(hint->transform().position().x, Wanted()[0]->transform().position().x);
}

TEST_F(ForestTest, TheWalletShowsTheWantedItemsAndTightensAfterEachCatch) {
  // Index 4 gives eye groups, which the change of frame before the first catch depends on.
  game->currentIndexLevel = 4;
  SceneObject* level = Level(6);
  ASSERT_TRUE(game->generateRandomItems(*level));
  world.StepSeconds(1.5);  // the cards are rebuilt
  std::vector<statusItem*> wanted = Wanted();
  ASSERT_EQ(wallet->walletCards.size(), 3u);
  for (int j = 0; j < 3; ++j)
    EXPECT_FLOAT_EQ(wallet->walletCards[j]->spriteIndex, Frame(wanted[j])) << "card " << j;

  // The third card: its item shows another frame of its eye group; the background and
  // the two slots before it move right.
  wanted[2]->GetComponent<SpriteStripRenderer>()->spriteIndex = Frame(wanted[2]) + 5;
  // x[0] is the background and x[j + 1] is slot j, the same layout as startPosition.
  std::vector<float> x;
  for (SceneObject* o : {wallet->walletBg.get(), wallet->transformSpawn[0].get(),
                         wallet->transformSpawn[1].get(), wallet->transformSpawn[2].get()})
    x.push_back(o->transform().localPosition().x);
  // The item is marked as collected before the wallet is told, so the wallet counts two left when
  // it decides whether to open the items again.
  wanted[2]->pickObject();
  wallet->objectCollected(wanted[2]->sceneObject().name);
  world.StepSeconds(6);
  EXPECT_FALSE(wanted[2]->GetComponent<engine::MeshRenderer>()->enabled()) << "gone into its card";
  // The shift is the wallet's offset of 40. The background and the slots before the caught card
  // take it, while the caught card's own slot stays where it was.
  EXPECT_FLOAT_EQ(wallet->walletBg->transform().localPosition().x, x[0] + 40);
  EXPECT_FLOAT_EQ(wallet->transformSpawn[0]->transform().localPosition().x, x[1] + 40);
  EXPECT_FLOAT_EQ(wallet->transformSpawn[1]->transform().localPosition().x, x[2] + 40);
  EXPECT_FLOAT_EQ(wallet->transformSpawn[2]->transform().localPosition().x, x[3]);
  EXPECT_TRUE(controls->itemInteractables) << "two still to find";

  // The first card moves only the background.
  wanted[0]->pickObject();
  wallet->objectCollected(wanted[0]->sceneObject().name);
  world.StepSeconds(6);
  // Shifts add up over catches: 40 + 40 for the background. Slot 0 has no slot before it and is
  // itself the caught one, so it keeps the 40 from the first catch.
  EXPECT_FLOAT_EQ(wallet->walletBg->transform().localPosition().x, x[0] + 80);
  EXPECT_FLOAT_EQ(wallet->transformSpawn[0]->transform().localPosition().x, x[1] + 40);

  // A refresh puts the tray back at its rest positions with the new set.
  ASSERT_TRUE(game->generateRandomItems(*level));
  world.StepSeconds(3.5);
  EXPECT_FLOAT_EQ(wallet->walletBg->transform().localPosition().x, x[0]);
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(wallet->transformSpawn[j]->transform().localPosition().x, x[j + 1]);
    // Wanted() is read again because the vector above still holds the items of the earlier draw.
    EXPECT_FLOAT_EQ(wallet->walletCards[j]->spriteIndex, Frame(Wanted()[j]));
  }
}

// A name that matches no card must not leave the items locked, or the child could not go on
// playing.
TEST_F(ForestTest, ACatchWithoutItsCardStillEndsAndOpensTheItemsAgain) {
  SceneObject* level = Level(4);
  ASSERT_TRUE(game->generateRandomItems(*level));
  world.StepSeconds(1.5);
  // Stands in for the lock that a tap on a wanted item sets.
  controls->itemInteractables = false;
  wallet->objectCollected("NoSuchItem");
  world.StepSeconds(0.5);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "item is null"));
  EXPECT_TRUE(controls->itemInteractables) << "the level goes on";
}

// The stop follows the shape and not the pixel width, but not in a steady line: 1280 x 800 (1.6)
// stops at 510, while 1200 x 800 (1.5) and 1280 x 720 (about 1.78) both stop at 560.
TEST(ForestWallet, StopsWhereTheScreenShapeSays) {
  struct Case {
    int width, height;
    float x;
  } cases[] = {
      {1280, 800, 510}, {1600, 800, 630}, {1800, 800, 645}, {1200, 800, 560}, {1280, 720, 560}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine::testing::WorldOptions options;
    options.width = c.width;
    options.height = c.height;
    // The screen size is given when a world is made, so each case needs a world of its own, and
    // this test does without the fixture.
    engine::testing::World world(options);
    SceneObject* camera = world.Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->orthographicSize = 400;
    SceneObject* root = world.Create("Game");
    auto* game = root->AddComponent<FindObjectMinigame>();
    game->SetEnabled(false);
    game->wallet = world.Create("Wallet");
    // The widest view here is 1800 x 800, whose right edge is at x = 900, so 1400 starts the
    // wallet off screen in each case.
    game->wallet->transform().SetPosition(Vector3(1400, -40, -10));
    world.Step();
    game->StartRoutine(game->showWallet());
    world.StepSeconds(3);
    // Only x may change on the way in; y keeps its starting value of -40.
    EXPECT_FLOAT_EQ(game->wallet->transform().position().x, c.x);
    EXPECT_FLOAT_EQ(game->wallet->transform().position().y, -40);
  }
}

}  // namespace

namespace {

// The level flow on packages from the builder: a level that cannot be drawn is passed
// over once the wallet is in, and the game plays on with the next one, even when the
// next one's set-up comes late (its preload is held on the server).
class ForestFlowTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    // Types and loaders go into process-wide tables, so they are registered once for all tests of
    // this fixture.
    static bool done = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      RegisterAllLoaders();
      return true;
    }();
    (void)done;
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    // BundlesManager is shared by the whole process; it is reset here and again in TearDown, so
    // neither a base URL nor loaded packages pass from one test to another.
    BundlesManager::ResetForTests();
  }
  void TearDown() override { BundlesManager::ResetForTests(); }
};

// Runs the real flow from package download to play. Holding one file on the server freezes the
// good level in its set-up, so the test can look at the moment when the broken level's state could
// still be mistaken for the new level's.
TEST_F(ForestFlowTest, AMalformedLevelIsLoggedAndSkippedInsteadOfHanging) {
  const std::string served = world.dataDir() + "/server";
  // The recipes give two playable levels with six and seven items and one broken level, each built
  // as a package the server can deliver.
  auto recipes = demo_content::ForestRecipes::Expand(
      {{"seed", 404},
       {"keyPrefix", "minigame04_scene"},
       {"items", {6, 7}},
       {"brokenKey", "minigame04_broken"}},
      std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/ForestLevels");
  std::string heldFile;
  for (const auto& r : recipes) {
    ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(r, served));
    // The third level in the play order is the one held back, because its preload is what the
    // second level's set-up waits for.
    if (r.key == "minigame04_scene01") heldFile = r.fileName;
  }
  ASSERT_FALSE(heldFile.empty());
  ASSERT_TRUE(engine::Files::WriteText(served + "/BundlesVersions.txt",
                                       demo_content::ContentBuilder::CatalogueText(recipes)));
  engine::testing::HttpTestServer server(served);
  // The preload that the good level's set-up waits for stays on the server until released.
  server.Hold(heldFile);
  BundlesManager::Instance().SetBaseUrl(server.baseUrl());

  SceneObject* root = world.Create("ForestGame");
  root->SetActive(false);
  auto* game = root->AddComponent<FindObjectMinigame>();
  auto* controls = root->AddComponent<FindObjectControlls>();
  SceneObject* lens = world.Create("Mask", &root->transform());
  lens->AddComponent<engine::CircleCollider2D>()->radius = 150;
  controls->mask = lens;
  controls->ExpandButton = world.Create("ExpandButton", &root->transform());
  SceneObject* holder = world.Create("Wallet", &root->transform());
  holder->AddComponent<Wallet>()->minigameLogic = game;
  game->wallet = holder;
  game->gameTransf = world.Create("Levels", &root->transform());
  game->targetTransfNL = world.Create("TargetNL", &root->transform());
  // The broken level first, then a good one, and a third to preload.
  game->levelBundleNames = {"minigame04_broken", "minigame04_scene02", "minigame04_scene01"};
  // One limit per entry of levelBundleNames; nine frames are enough for the larger level's seven
  // items.
  game->maxSpriteIndex = {9, 9, 9};
  game->speed = 3;
  game->skipIntro = true;
  root->SetActive(true);

  // The packages load on threads: every wait is bounded in wall time.
  auto stepUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      // Game time runs much faster than real time here; the short sleep gives the loading and
      // server threads a chance to work between frames.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    if (!done())
      for (const engine::LogLine& line : log.Lines())
        if (line.type != engine::LogType::Log) std::printf("%s\n", line.message.c_str());
    return done();
  };
  // The broken level is passed over; the scroll reaches the good one, whose set-up waits
  // for the held preload.
  ASSERT_TRUE(stepUntil([&] {
    // The index alone could change before the preload has begun. The request count shows that the
    // held file was asked for, so the flow is known to be waiting on it.
    return game->getCurrentIndexLevel() == 1 && server.RequestCount(heldFile) > 0;
  })) << "index " << game->getCurrentIndexLevel();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be played"));
  // Long past the time the wallet takes to come back, the good level waits for its set-up:
  // it is neither opened nor passed over on the broken level's state.
  world.StepSeconds(15);
  EXPECT_EQ(game->getCurrentIndexLevel(), 1);
  EXPECT_FALSE(game->levelReady());
  EXPECT_FALSE(controls->UI_interactable);

  server.Release(heldFile);
  // The Randomizer must sit under the current level. Without that check, or the null check before
  // it, items left from the broken level or a level not yet set up could be taken for the one in
  // play.
  auto playing = [&] {
    Randomizer* items = game->randomizer.get();
    return controls->UI_interactable && items && items->howManyItemToCollect() == 3 &&
           items->sceneObject().parent() == game->currentLevel.get();
  };
  ASSERT_TRUE(stepUntil(playing)) << "index " << game->getCurrentIndexLevel();
  EXPECT_EQ(game->getCurrentIndexLevel(), 1) << "the level after the broken one is played";
  EXPECT_FALSE(game->levelMalformed());
  // Skipping a level must not write scores for it, and the good level has only just opened, so
  // nothing has been recorded yet.
  EXPECT_TRUE(Records().empty()) << "a passed-over level records nothing";
}

}  // namespace
