// One constellation of the constellation game: its stars, its full picture and its name.
// Step by step Constellation picks the shape to find and the two stars that blink (the
// target painted with that shape, a decoy with another), lights a star the game reports
// as found and draws the lines between lit neighbours; placeholder stars light by
// themselves once their neighbours are lit.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
}

class Star : public engine::Behaviour {
 public:
  bool isActivated = false;
  // Never blinks and is never tapped; lights when its neighbours do.
  bool isPlaceholder = false;
  std::vector<engine::Ref<Star>> connectedStars;

  void SetTrigger(const char* trigger);
  void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
  std::shared_ptr<engine::Sprite> sprite() const;
};

class Constellation : public engine::Behaviour {
 public:
  std::string constellationName;
  std::shared_ptr<engine::Template> connectionTemplate;
  engine::Ref<engine::Animator> fullImage;

  const std::shared_ptr<engine::Sprite>& CurrentStarSprite() const { return currentStarSprite; }
  const std::vector<std::shared_ptr<engine::Sprite>>& AllSprites() const { return allSprites; }
  void SetAllSprites(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
    allSprites = std::move(sprites);
  }
  const std::vector<engine::Ref<Star>>& VisibleStars() const { return visibleStars; }
  const std::vector<engine::Ref<Star>>& TodoStars() const { return todoStars; }
  int LineCount() const { return static_cast<int>(linked_.size()); }

  // Lights the star and the placeholders it completes, draws the lines and prepares the
  // next step; true while real stars remain to be lit.
  bool ActivateStar(Star& star);
  void WrongTap(Star& star);
  void SetupGameStep();

  void Start() override;

 private:
  engine::Routine SelectAfterRest();
  engine::Routine SoundAfterShow();
  void SelectRandomStars();
  void Light(Star& star);
  void DrawLine(Star& from, Star& to);

  std::shared_ptr<engine::Sprite> currentStarSprite;
  std::vector<std::shared_ptr<engine::Sprite>> allSprites;
  std::vector<engine::Ref<Star>> visibleStars;
  std::vector<engine::Ref<Star>> todoStars;
  std::set<std::pair<const Star*, const Star*>> linked_;
  engine::RoutineHandle pendingStep_;
  bool shortageLogged_ = false;
};

// Development tool: makes a constellation template per picture of `images` from
// `template`, named after the picture followed by " TODO".
class ConstellationGenerator : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> templateObject;
  std::vector<std::shared_ptr<engine::Sprite>> images;
  bool skipExisting = false;
  bool generate = false;

  // "01_Big_Dipper" -> "Big Dipper".
  static std::string DisplayName(const std::string& spriteName);
  void Update() override;
};

// Development marker on templates that a checker looks at; no behaviour.
class ConstellationConfigCheck : public engine::Behaviour {
 public:
  bool performCheck = false;
};
