/*
 * Rebuilds the tray for each level and plays the catch of an item. updateRandomizer and
 * updateDatabase tie the wallet to a level; updateSpriteInCards then copies the sprites of the
 * collectables into new cards. A catch enters through objectCollected, which finds the item by
 * name and its card by frame, and collectAnimation flies the one into the other, shifts the tray
 * and asks the game whether the level is finished. Level index 4 is handled apart: there a card
 * stands for a group of eight frames.
 */
#include "minigames/forest/wallet.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/forest_items.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
  return a + (b - a) * t;
}

// Looks at direct children only; if several share the name, the last one is returned.
engine::SceneObject* LevelChild(engine::SceneObject& level, const std::string& name) {
  engine::SceneObject* found = nullptr;
  for (const auto& child : level.children())
    if (child->name == name) found = child.get();
  return found;
}
}  // namespace

Wallet::Wallet() : instantiatePool(3) {}

engine::Animator* Wallet::CardAnimator(SpriteStripRenderer* card) {
  if (!card) return nullptr;
  if (auto* own = card->GetComponent<engine::Animator>()) return own;
  engine::SceneObject* slot = card->sceneObject().parent();
  return slot ? slot->GetComponent<engine::Animator>() : nullptr;
}

int Wallet::currentIndexLevel() const {
  FindObjectMinigame* game = minigameLogic.get();
  return game ? game->getCurrentIndexLevel() : 0;
}

// Takes only the height from the button: its screen position is turned into world space and shifty
// is added, while x is shiftx itself. The forced update comes first so that the position read is
// that of the current layout.
void Wallet::Start() {
  engine::Camera* camera = engine::Camera::main();
  engine::ui::RectTransform* button = skipItemsButton.get();
  if (!camera || !button) return;
  button->ForceUpdateRectTransforms();
  engine::Vector3 screen = button->transform().position();
  engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  engine::Log::Info("Wallet icon position x : " + std::to_string(p.x), this);
  transform().SetPosition(engine::Vector3(shiftx, p.y + shifty, -10));
}

// Has to run before the cards are built or an item is caught, as both work on this Randomizer. For
// a level without one the reference becomes empty and no cards are made.
void Wallet::updateRandomizer(engine::SceneObject& level) {
  engine::SceneObject* spawn = LevelChild(level, "Spawn_points");
  randomizer = spawn ? spawn->GetComponent<Randomizer>() : nullptr;
}

void Wallet::updateDatabase(engine::SceneObject& level) {
  StartRoutine(resetCards());
  engine::SceneObject* database = LevelChild(level, "Database");
  currentDatabase = database ? database->GetComponent<SpriteDatabaseComponent>() : nullptr;
}

engine::Routine Wallet::ScaleOut() {
  for (const auto& card : walletCards)
    if (engine::Animator* animator = CardAnimator(card.get())) animator->SetBool("collect", true);
  co_await engine::Seconds(0.4f);
}

// Hides the old cards, replaces them while they are hidden, then lets resetCards move the tray
// home and show the new ones.
engine::Routine Wallet::updateSpriteInCards() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
  co_await ScaleOut();
  Randomizer* items = randomizer.get();
  walletCards.resize(transformSpawn.size());
  instantiatePool.resize(transformSpawn.size());
  size_t j = 0;
  const bool eyes = currentIndexLevel() == 4;
  // i walks the items and j the slots, and j advances only on a collectable: if items 1, 4 and 6
  // are marked, they fill slots 0, 1 and 2.
  for (size_t i = 0; items && i < items->itemsInGame.size() && j < transformSpawn.size(); ++i) {
    statusItem* item = items->itemsInGame[i].get();
    if (!item || !item->collectables) continue;
    // The old card goes at once, so it does not share the slot with its successor. Clearing both
    // references keeps a failed instantiation from leaving a stale card behind.
    if (engine::SceneObject* old = instantiatePool[j].get()) engine::DestroyImmediate(old);
    instantiatePool[j].Reset();
    walletCards[j].Reset();
    engine::SceneObject* slot = transformSpawn[j].get();
    engine::SceneObject* card =
        slot && itemWalletPref ? engine::Instantiate(itemWalletPref, &slot->transform()) : nullptr;
    if (card) {
      instantiatePool[j] = card;
      auto* strip = card->GetComponent<SpriteStripRenderer>();
      auto* shown = item->GetComponent<SpriteStripRenderer>();
      walletCards[j] = strip;
      if (strip && shown) {
        strip->spriteStripName = shown->spriteStripName;
        float frame = std::trunc(shown->spriteIndex);
        card->transform().SetLocalScale(eyes ? scaleLevelEyes : normalScale);
        // An eye card shows the first frame of its group: an item on frame 19 gives 19 - 3 = 16.
        // objectCollected relies on this when it compares frames.
        strip->spriteIndex = eyes ? frame - std::fmod(frame, 8.0f) : frame;
        // Without a database of its own the card reads the strips of the item's level.
        strip->spriteDatabaseComponent =
            currentDatabase ? currentDatabase : shown->spriteDatabaseComponent;
      }
    }
    ++j;
  }
  if (items) items->itemInWallet = walletCards;
  co_await engine::Seconds(0.5f);
  co_await resetCards();
}

// Covers a share of the remaining way each frame, a tenth at 0.02 seconds, so the move slows down
// near the target. The last unit is closed by setting the target itself. The clamp keeps a frame
// longer than 0.2 seconds from overshooting.
engine::Routine Wallet::resetPosition(engine::Ref<engine::SceneObject> obj, engine::Vector3 target,
                                      bool isCard) {
  (void)isCard;
  while (engine::SceneObject* o = obj.get()) {
    engine::Vector3 p = o->transform().localPosition();
    if ((p - target).magnitude() <= 1) break;
    o->transform().SetLocalPosition(
        Lerp(p, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * 5)));
    co_await engine::NextFrame();
  }
  if (engine::SceneObject* o = obj.get()) o->transform().SetLocalPosition(target);
}

// Entry 0 of startPosition belongs to the background and the cards start at entry 1. The
// background's move is awaited, while the slots then move side by side. It is the slot that moves,
// because rigthShift moved the slot and not the card in it.
engine::Routine Wallet::resetCards() {
  if (!startPosition.empty()) co_await resetPosition(walletBg, startPosition[0], false);
  size_t k = 1;
  for (const auto& card : walletCards) {
    SpriteStripRenderer* strip = card.get();
    if (!strip) continue;
    if (k < startPosition.size())
      if (engine::SceneObject* slot = strip->sceneObject().parent())
        StartRoutine(resetPosition(engine::Ref<engine::SceneObject>(slot), startPosition[k], true));
    ++k;
  }
  for (const auto& card : walletCards)
    if (engine::Animator* animator = CardAnimator(card.get())) animator->SetBool("collect", false);
}

// The slots passed before the matching card are gathered with the background, and these are what
// shifts after the catch. If the second card matches, the list holds the background and the first
// slot; cards behind the match stay where they are.
void Wallet::objectCollected(const std::string& name) {
  statusItem* item = nullptr;
  if (Randomizer* items = randomizer.get())
    for (const auto& ref : items->itemsInGame)
      if (ref && ref->sceneObject().name == name) {
        item = ref.get();
        break;
      }
  if (!item) engine::Log::Info("item is null", this);
  std::vector<engine::Ref<engine::SceneObject>> objectsToShift{walletBg};
  SpriteStripRenderer* target = nullptr;
  auto* shown = item ? item->GetComponent<SpriteStripRenderer>() : nullptr;
  const bool eyes = currentIndexLevel() == 4;
  for (const auto& card : walletCards) {
    SpriteStripRenderer* strip = card.get();
    if (!strip) continue;
    if (shown) {
      float c = std::trunc(strip->spriteIndex), f = std::trunc(shown->spriteIndex);
      // With eyes, a card on frame 16 accepts items on frames 16 to 23; otherwise the whole frame
      // numbers must be equal.
      bool match = eyes ? c <= f && f <= c + 7 : c == f;
      if (match) {
        target = strip;
        break;
      }
    }
    if (engine::SceneObject* slot = strip->sceneObject().parent()) objectsToShift.push_back(slot);
  }
  if (!target) engine::Log::Info("card is null", this);
  StartRoutine(collectAnimation(item, target, std::move(objectsToShift)));
}

// Locks the buttons, flies the item to its card, hides both and closes the gap. Item and card are
// fetched again after each wait, since either may be gone by then.
engine::Routine Wallet::collectAnimation(
    engine::Ref<statusItem> itemInGame, engine::Ref<SpriteStripRenderer> cardInWallet,
    std::vector<engine::Ref<engine::SceneObject>> objectsToShift) {
  if (FindObjectMinigame* game = minigameLogic.get()) game->enableButtonUI(false);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
  // A flight without its item or card still ends the catch, so the level never sticks
  // with the items and buttons locked.
  const bool flies = itemInGame && cardInWallet;
  if (flies) {
    if (auto* animator = itemInGame->GetComponent<engine::Animator>())
      animator->SetTrigger("right");
    co_await engine::Seconds(0.7f);
    // The animator is switched off once the "right" clip has had its time, so that it cannot write
    // over the position and scale set by the flight.
    if (statusItem* item = itemInGame.get())
      if (auto* animator = item->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    while (true) {
      statusItem* item = itemInGame.get();
      SpriteStripRenderer* card = cardInWallet.get();
      if (!item || !card) break;
      engine::Vector3 from = item->transform().position(), to = card->transform().position();
      if ((from - to).magnitude() <= epsilon) break;
      float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
      item->transform().SetPosition(Lerp(from, to, t));
      item->transform().SetLocalScale(
          Lerp(item->transform().localScale(), card->transform().lossyScale(), t));
      co_await engine::NextFrame();
    }
    // Only the mesh is switched off; the object itself stays, so resetStatus can bring the item
    // back for another round.
    if (statusItem* item = itemInGame.get())
      if (auto* mesh = item->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (engine::Animator* animator = CardAnimator(cardInWallet.get()))
      animator->SetBool("collect", true);
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    co_await engine::Seconds(0.3f);
    // The shifts run side by side and are not awaited; the fixed second gives them time before the
    // level check.
    for (const auto& obj : objectsToShift) StartRoutine(rigthShift(obj, offset));
    co_await engine::Seconds(1.0f);
  } else {
    FindObjectMinigame* game = minigameLogic.get();
    // Without a flight no rigthShift runs, so the buttons are released here. In the tutorial they
    // stay locked.
    if (game && !game->tutorial) game->enableButtonUI(true);
  }
  if (FindObjectMinigame* game = minigameLogic.get()) game->checkFinishLevel();
}

// The target is relative to where the object stands now, so catches add up: with an offset of 40,
// a slot shifted twice ends 80 further on. Outside the tutorial, the end of the slide also
// releases the buttons that collectAnimation locked.
engine::Routine Wallet::rigthShift(engine::Ref<engine::SceneObject> obj, float by) {
  engine::SceneObject* o = obj.get();
  if (!o) co_return;
  engine::Vector3 target = o->transform().localPosition() + engine::Vector3(by, 0, 0);
  while ((o = obj.get())) {
    engine::Vector3 p = o->transform().localPosition();
    if ((p - target).magnitude() <= 0.5f) break;
    o->transform().SetLocalPosition(
        Lerp(p, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * 6)));
    co_await engine::NextFrame();
  }
  if ((o = obj.get())) o->transform().SetLocalPosition(target);
  FindObjectMinigame* game = minigameLogic.get();
  if (game && !game->tutorial) game->enableButtonUI(true);
}
