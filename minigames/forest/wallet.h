// Wallet: the tray of three cards at the right edge of the forest game. It rebuilds the
// cards from the level's collectables, flies a found item into its card and tightens the
// tray after each catch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}  // namespace engine::ui
class FindObjectMinigame;
class Randomizer;
class SpriteDatabaseComponent;
class SpriteStripRenderer;
class statusItem;

class Wallet : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> skipItemsButton;
  float shiftx = 0, shifty = 0;
  float offset = 0;
  engine::Ref<FindObjectMinigame> minigameLogic;
  engine::Ref<SpriteDatabaseComponent> currentDatabase;
  std::vector<engine::Ref<SpriteStripRenderer>> walletCards;
  std::vector<engine::Ref<engine::SceneObject>> transformSpawn;
  std::shared_ptr<engine::Template> itemWalletPref;
  engine::Vector3 scaleLevelEyes = engine::Vector3::one();
  engine::Vector3 normalScale = engine::Vector3::one();
  float speed = 5, epsilon = 5;
  engine::Ref<engine::SceneObject> walletBg;
  std::vector<engine::Vector3> startPosition;
  std::vector<engine::Ref<engine::SceneObject>> instantiatePool;
  engine::Ref<Randomizer> randomizer;

  Wallet();
  void Start() override;

  void updateRandomizer(engine::SceneObject& level);
  engine::Routine updateSpriteInCards();
  void objectCollected(const std::string& name);
  void updateDatabase(engine::SceneObject& level);
  engine::Routine resetCards();
  engine::Routine collectAnimation(engine::Ref<statusItem> itemInGame,
                                   engine::Ref<SpriteStripRenderer> cardInWallet,
                                   std::vector<engine::Ref<engine::SceneObject>> objectsToShift);
  engine::Routine rigthShift(engine::Ref<engine::SceneObject> obj, float offset);
  engine::Routine resetPosition(engine::Ref<engine::SceneObject> obj,
                                engine::Vector3 targetPosition, bool isCard);
  engine::Routine ScaleOut();

  // The animator that shows or hides a card: the card's own, else its slot's.
  static engine::Animator* CardAnimator(SpriteStripRenderer* card);

 private:
  int currentIndexLevel() const;
};
