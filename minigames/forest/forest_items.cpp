/*
 * Holds the state of the items in a level and draws which of them have to be found. Randomizer
 * collects the items and the wallet, resets the items, marks up to three as collectables and then
 * starts the wallet's rebuild of its cards, which reads those marks. A reset therefore has to come
 * before the draw, since it clears the marks. Each statusItem remembers its own pose from Awake
 * and runs its own fade, and UpdateItem hands a sprite the database of the enclosing game.
 */
#include "minigames/forest/forest_items.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/wallet.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

// The pose is stored here because a catch moves and scales the item; resetStatus puts it back from
// these two fields.
void statusItem::Awake() {
  m_spriteAnim = GetComponent<SpriteAnimator>();
  my_Position = transform().localPosition();
  my_Scale = transform().localScale();
}

void statusItem::changeSprite(float newIndex) {
  if (auto* strip = GetComponent<SpriteStripRenderer>()) strip->spriteIndex = newIndex;
}

// For newIndex 2 the strip shows frame 16 and the first animation record runs from 16 to 23.
void statusItem::changeEyesSprite(float newIndex) {
  SpriteAnimator* animator = m_spriteAnim.get();
  if (animator) animator->play = false;
  if (auto* strip = GetComponent<SpriteStripRenderer>()) strip->spriteIndex = 8 * newIndex;
  if (animator) {
    if (!animator->animations.empty()) {
      int first = 8 * static_cast<int>(newIndex);
      animator->animations[0].startFrame = first;
      animator->animations[0].endFrame = static_cast<int>(8 * newIndex) + 7;
    }
    animator->play = false;
  }
}

// Undoes what Wallet::collectAnimation does to a caught item: the flight changes position and
// scale and switches off the animator and the mesh. The clip goes back to tap_No because the item
// is no longer a collectable.
void statusItem::resetStatus() {
  transform().SetLocalPosition(my_Position);
  transform().SetLocalScale(my_Scale);
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
  if (auto* source = GetComponent<engine::AudioSource>()) source->clip = tap_No;
  collectables = false;
  collected = false;
}

void statusItem::setAudioClip() {
  if (auto* source = GetComponent<engine::AudioSource>())
    source->clip = collectables ? tap_Ok : tap_No;
}

// The running fade is stopped first, so that two fades never pull the same alpha in opposite
// directions.
void statusItem::FadeIn() {
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade(true));
}

void statusItem::FadeOut() {
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade(false));
}

// Alpha changes by the frame time, so a full fade takes one second and a fade from 0.4 up to 1
// takes 0.6. The strip is looked up again after each frame, and without one the fade counts as
// finished, so fadeFinished does not stay false.
engine::Routine statusItem::Fade(bool in) {
  fadeFinished = false;
  while (true) {
    auto* strip = GetComponent<SpriteStripRenderer>();
    if (!strip) break;
    float a = strip->tint.a + (in ? 1 : -1) * engine::Time::deltaTime();
    if (in ? a >= 1 : a <= 0) {
      strip->tint.a = in ? 1.0f : 0.0f;
      break;
    }
    strip->tint.a = std::clamp(a, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  fadeFinished = true;
}

// A child without a statusItem still gets an entry, an empty one, which is why the loops over
// itemsInGame test each reference.
void Randomizer::getMyChildrenItems() {
  itemsInGame.clear();
  for (int i = 0; i < transform().childCount(); ++i)
    itemsInGame.push_back(
        engine::Ref<statusItem>(transform().GetChild(i)->sceneObject().GetComponent<statusItem>()));
}

void Randomizer::setInGameAndWallet() {
  getMyChildrenItems();
  engine::SceneObject* holder = engine::SceneObject::Find("Wallet");
  wallet = holder ? holder->GetComponent<Wallet>() : nullptr;
  itemInWallet.clear();
  if (Wallet* w = wallet.get()) itemInWallet = w->walletCards;
}

int Randomizer::howManyItemToCollect() const {
  int left = 0;
  for (const auto& ref : itemsInGame)
    if (statusItem* item = ref.get(); item && item->collectables && !item->collected) ++left;
  return left;
}

// Draws without repeats: each drawn index leaves the pool. With five items and k = 1 first, the
// second draw picks from 0, 2, 3 and 4. An empty reference uses up its draw without marking
// anything.
void Randomizer::setLikeCollectables() {
  std::vector<int> pool;
  for (int i = 0; i < static_cast<int>(itemsInGame.size()); ++i) pool.push_back(i);
  // The level set-up has checked that there are at least three items.
  for (int n = 0; n < 3 && !pool.empty(); ++n) {
    int k = engine::Random::Range(0, static_cast<int>(pool.size()));
    if (statusItem* item = itemsInGame[pool[k]].get()) {
      item->collectables = true;
      item->setAudioClip();
    }
    pool.erase(pool.begin() + k);
  }
  if (Wallet* w = wallet.get()) StartRoutine(w->updateSpriteInCards());
}

void Randomizer::resetRandomItem() {
  for (const auto& ref : itemsInGame)
    if (statusItem* item = ref.get()) item->resetStatus();
}

// Points at the first item in list order that is still to be found, and at no more than one per
// call.
void Randomizer::LuminolEffect() {
  for (const auto& ref : itemsInGame) {
    statusItem* item = ref.get();
    if (!item || !item->collectables || item->collected) continue;
    engine::Vector3 at = item->transform().position();
    // The indicator's template removes itself when it has shown.
    if (helpIndicator)
      currentIndicator = engine::Instantiate(helpIndicator, engine::Vector3(at.x, at.y, -5),
                                             engine::Quaternion::identity());
    return;
  }
}

void UpdateItem::Start() {
  auto* strip = GetComponent<SpriteStripRenderer>();
  if (!strip) return;
  if (auto* game = sceneObject().GetComponentInParent<FindObjectMinigame>())
    strip->spriteDatabaseComponent = game->currentDatabase;
  strip->SetEnabled(true);
  r = strip;
}

void UpdateItem::update(const std::string& name, float index) {
  if (SpriteStripRenderer* strip = r.get()) {
    strip->spriteStripName = name;
    strip->spriteIndex = index;
  }
}
