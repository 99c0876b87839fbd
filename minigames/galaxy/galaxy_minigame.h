// GalaxyMinigame: link-the-stars. A constellation's stars appear one by one, a hint shows
// its links and figure, and the child drags from star to star to draw each link: a right
// link stays with a green mark, a wrong drop springs back with a red mark. When every
// link is drawn the figure lights up and the next constellation comes. Records nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
class AudioSource;
class LineRenderer;
class ParticleSystem;
class TapRecognizer;
}  // namespace engine
class HoldDragRecognizer;
class SpriteAnimator;
class SpriteDatabaseComponent;
class SpriteStripRenderer;
class UIWindow;

class GalaxyMinigame : public engine::Behaviour {
 public:
  // Describes one star of a figure; links refer to it by Id, so the ids within one constellation
  // have to be distinct.
  struct CostellationPointInfo {
    CostellationPointInfo(int id, engine::Vector2 position, int shapeIndex)
        : Id(id), Position(position), ShapeIndex(shapeIndex) {}
    int Id;
    engine::Vector2 Position;
    int ShapeIndex;
    // Not a constructor argument, so it is empty in freshly built data and has to be filled once
    // the star exists in the scene.
    engine::Ref<engine::SceneObject> actualStarObject;
  };
  // Joins two stars, given by their ids. The link has no direction, although the ids are stored in
  // order.
  struct CostellationLinkInfo {
    CostellationLinkInfo(int firstId, int secondId) : FirstId(firstId), SecondId(secondId) {}
    int FirstId, SecondId;
    // Progress kept beside the fixed data: it starts false, and a constellation that is played
    // again needs it cleared.
    bool Matched = false;
    engine::Ref<engine::SceneObject> actualLinkObject;
    // Accepts the pair in either order, because the child may drag from either end. A link built
    // as (2, 5) matches (2, 5) and (5, 2), but not (2, 2) or (2, 4).
    bool Matches(int firstId, int secondId) const {
      return (firstId == FirstId && secondId == SecondId) ||
             (firstId == SecondId && secondId == FirstId);
    }
  };
  // Takes its text and lists by value and moves them in, so temporaries are not copied. Both lists
  // default to empty, which gives a constellation with no stars or links.
  struct CostellationInfo {
    CostellationInfo(std::string name, int spriteIndex,
                     std::vector<CostellationPointInfo> stars = {},
                     std::vector<CostellationLinkInfo> links = {})
        : Name(std::move(name)),
          SpriteIndex(spriteIndex),
          Stars(std::move(stars)),
          Links(std::move(links)) {}
    std::string Name;
    int SpriteIndex;
    std::vector<CostellationPointInfo> Stars;
    std::vector<CostellationLinkInfo> Links;
  };

  // Scene fields.
  std::vector<std::shared_ptr<engine::Template>> starTemplates;
  std::shared_ptr<engine::Template> linkTemplate;
  std::shared_ptr<engine::Template> touchDecalTemplate;
  engine::Ref<SpriteDatabaseComponent> mainDatabase;
  bool tutorial = false;
  engine::Ref<UIWindow> colorMixHelper;

  // Registered by name with the type registry, so a rename here must be matched there.
  void StartTutorial();
  void SpawnDecal(const engine::Vector3& position, int type, float scale);

  void Start() override;
  void OnDestroy() override;

  // Read by tests and tools.
  const CostellationInfo* current() const { return currentCostellationInfo; }
  // Returns -1 until a constellation has been chosen, so check it before using it as an index.
  int currentIndex() const { return currentCostellationIndex; }
  bool animating() const { return isAnimating; }
  // Counts the objects in the active-link list and not the Matched flags; the two agree only while
  // both are updated together.
  int drawnLinks() const { return static_cast<int>(currentCostellationActiveLinkObjects.size()); }
  // Hands out the live list and not a copy: a caller that keeps the reference sees later changes.
  const std::vector<engine::Ref<engine::SceneObject>>& stars() const {
    return currentCostellationStarsObjects;
  }

 private:
  void InitCostellationInfo();
  void DisposePreviousCostellation();
  void PickRandomCostellation();
  void GenerateRandomIndexes();
  void OnTap(engine::TapRecognizer& recognizer);
  void OnDragStartContinue(HoldDragRecognizer& recognizer);
  void OnDragEnded(HoldDragRecognizer& recognizer);
  void OnResetTap();
  void OnHintTap();
  void CheckVictory();
  engine::SceneObject* StarAt(const engine::Vector3& world) const;
  int IdOf(const engine::SceneObject* star) const;
  const CostellationPointInfo* Point(int id) const;

  engine::Routine ChangeConstellation();
  engine::Routine SetupCurrentCostellationUI();
  engine::Routine ShowHint();
  // The routines take their arguments by value because a coroutine outlives the call that starts
  // it; a reference to a caller's temporary would dangle after the first wait.
  engine::Routine ShrinkPreviewLine(engine::Vector3 from, engine::Vector3 to);
  engine::Routine Victory();
  engine::Routine AnimateAlpha(engine::Ref<SpriteStripRenderer> target, float to, float duration);
  engine::Routine AnimateLineAlpha(engine::Ref<engine::LineRenderer> line, float from, float to,
                                   float duration);
  engine::Routine Tutorial();

  std::vector<engine::Ref<engine::SceneObject>> currentCostellationStarsObjects;
  std::vector<engine::Ref<engine::SceneObject>> currentCostellationLinkObjects;
  std::vector<engine::Ref<engine::SceneObject>> currentCostellationActiveLinkObjects;
  engine::Ref<engine::ParticleSystem> happySparkles;
  // The recognizers are held by shared_ptr, unlike the scene objects and components around them,
  // which are held by Ref.
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  engine::Ref<SpriteAnimator> resetButton, hintButton;
  engine::Ref<SpriteStripRenderer> costellationFigure;
  engine::Ref<engine::AudioSource> correctSound, wrongSound, cardColorAppear;
  engine::Ref<engine::Animator> hintFilterAnimator;
  engine::Ref<engine::Animator> tutorialHand;
  engine::Ref<engine::LineRenderer> previewLine;
  std::vector<CostellationInfo> costellationInfo;
  // A plain pointer that keeps nothing alive. If it points into costellationInfo, adding entries
  // to that vector can move them and leave it stale.
  CostellationInfo* currentCostellationInfo = nullptr;
  int currentCostellationIndex = -1;
  std::vector<int> randomizedIndexes;
  // Phases count from 1, not 0.
  int tutorialPhase = 1;
  bool isAnimating = false, isDragging = false;
  engine::Vector3 startDragPosition, currentDragPosition;
  // The starting value -1 stands outside the usual ids, so no star in the data should use it.
  int draggedStarId = -1;
};

// Removes a touch mark when its animation ends.
class DecalBehaviour : public engine::Behaviour {
 public:
  // Registered as a method under this exact name, which lets it be called by name.
  void OnAnimationEnded();
};
