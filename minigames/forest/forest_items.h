// The hideable items of one forest level: statusItem is the state of one item, Randomizer
// the item set of a level (the children of its "Spawn_points" object), UpdateItem a small
// helper that ties a sprite to the current level's sprite database.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

class SpriteAnimator;
class SpriteStripRenderer;
class Wallet;

class statusItem : public engine::Behaviour {
 public:
  bool collectables = false;
  bool collected = false;
  bool fadeFinished = false;
  std::shared_ptr<engine::AudioClip> tap_Ok, tap_No;
  engine::Ref<SpriteAnimator> m_spriteAnim;
  engine::Vector3 my_Position, my_Scale;

  void Awake() override;

  void changeSprite(float newIndex);
  // Eye items: a drawn number n shows the first frame of the eight-frame group n and
  // points the first animation record at that group, leaving the animator stopped.
  void changeEyesSprite(float newIndex);
  void resetStatus();
  void pickObject() { collected = true; }
  void setAudioClip();
  engine::Vector3 getMyPosition() const { return my_Position; }
  void FadeIn();
  void FadeOut();

 private:
  engine::Routine Fade(bool in);
  engine::RoutineHandle fade_;
};

class Randomizer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<statusItem>> itemsInGame;
  std::vector<engine::Ref<SpriteStripRenderer>> itemInWallet;
  std::shared_ptr<engine::Template> helpIndicator;
  engine::Ref<engine::SceneObject> currentIndicator;
  engine::Ref<Wallet> wallet;

  void getMyChildrenItems();
  void setInGameAndWallet();
  int howManyItemToCollect() const;
  void setLikeCollectables();
  void resetRandomItem();
  void LuminolEffect();
  engine::SceneObject* getCurrentIndicator() const { return currentIndicator.get(); }
};

class UpdateItem : public engine::Behaviour {
 public:
  engine::Ref<SpriteStripRenderer> r;

  void Start() override;
  void update(const std::string& name, float index);
};
