// One session of the snowball battle: the round controller that places a target and a
// decoy per round, the star counter, the fire button's throw, the child's and the
// opponents' snowballs, the crosshair and the tap marks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "minigames/snowball/snow_interop.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Sprite;
class Template;
namespace ui {
class Image;
}
}  // namespace engine

class ResultStar;

// The crosshair's colours.
extern const engine::Color kCrosshairOrange;
extern const engine::Color kCrosshairGreen;
// Sets the image of the object "Mirino" to orange.
void ResetCrosshair(engine::SceneObject* mirino);

class StateMachine : public engine::Behaviour {
 public:
  static constexpr int kTypes = 5;

  // Scene fields.
  std::vector<engine::Ref<engine::SceneObject>> transformOpponent;
  std::vector<std::shared_ptr<engine::Template>> opponentTemplates;
  engine::Ref<engine::ui::Image> imageTarget;
  engine::Ref<engine::SceneObject> arrow;
  std::vector<std::shared_ptr<engine::Sprite>> image;
  engine::Ref<engine::Animator> canvasController;

  // Round state, read and written by the opponents.
  int sequence = 0;
  int opponentRandom = 0;
  bool go = true;
  int randomPosition = 0;
  int randomPositionOther = 0;
  int randomOpponentOther = 0;
  int maxStar = 4;
  engine::Ref<engine::SceneObject> opponent;
  engine::Ref<engine::SceneObject> opponentOther;
  SnowInteropRef functionInterface;
  engine::Ref<engine::SceneObject> numStar;

  void Start() override;
  engine::Routine battaglia();
  void ricominciaBattaglia();
  engine::SceneObject* createOpponent(int randomOpponentTmp, int randomPositionTmp);
  void Clean();

  bool sessionEnded() const { return sessionEnded_; }

 private:
  ResultStar* Stars() const;
  bool sessionEnded_ = false;
};

class ResultStar : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> starController;
  std::shared_ptr<engine::AudioClip> audioStricken;
  std::shared_ptr<engine::AudioClip> audioPositive;
  std::shared_ptr<engine::AudioClip> audioNegative;
  engine::Ref<engine::AudioSource> audioOpponent;
  int numStar = 0;
  // The most stars a session gives; the count stops there.
  int maxStars = 4;

  void Start() override { numStar = 0; }
  void addStar();
  void errorOpponent();

 private:
  engine::Routine PlayLater(std::shared_ptr<engine::AudioClip> clip);
};

class FireProjectile : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> missile;
  bool sparato = true;

  void Spara();

 private:
  engine::Routine CoolDown();
};

class NetworkProjectile : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> explosionEffect;
  SnowInteropRef functionInterface;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool burst_ = false;
};

class raycastOpponent : public engine::Behaviour {
 public:
  float playerSightDistance = 100;
  engine::Ref<engine::ui::Image> immagine;
  engine::Ref<engine::Camera> parentCamera;

  void Start() override;
  void Update() override;
  // True for the collider names the crosshair turns green on.
  static bool IsOpponentName(const std::string& name);
};

class SnowBallTapIndicatorSpawner : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> tapIndicatorTemplate;
  engine::Vector3 scale = engine::Vector3::one();

  void Start() override;
  void OnDestroy() override;

 private:
  void OnTap(engine::TapRecognizer& recognizer);
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  engine::Ref<engine::Camera> thisCamera;
};
