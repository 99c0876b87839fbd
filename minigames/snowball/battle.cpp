/*
 * Runs the snowball battle: rounds with two opponents, the star count, throwing, and the aiming
 * and tap marks. StateMachine plays a round in battaglia, and ricominciaBattaglia either starts
 * the next one or ends the session, depending on the stars held by the ResultStar on the
 * "PivotStar" object. FireProjectile launches balls, and NetworkProjectile handles their impact
 * and reports misses through the same kind of interop object that StateMachine tells about the
 * session. go and sequence gate the rounds: a new one needs go true and sequence equal to 2.
 */
#include "minigames/snowball/battle.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/math/random.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "minigames/snowball/opponents.h"

// Colour channels run from 0 to 1, hence the division: 190 / 255 is about 0.745.
const engine::Color kCrosshairOrange(190 / 255.0f, 127 / 255.0f, 22 / 255.0f, 1);
const engine::Color kCrosshairGreen(0, 1, 0, 1);

void ResetCrosshair(engine::SceneObject* mirino) {
  if (!mirino) return;
  if (auto* image = mirino->GetComponent<engine::ui::Image>()) image->color = kCrosshairOrange;
}

// ---- StateMachine

void StateMachine::Start() {
  functionInterface = FindSnowInterop();
  numStar = engine::SceneObject::Find("PivotStar");
  // Checked before a round can start because battaglia redraws the second position until it
  // differs from the first; with too few positions to draw from, that loop would never end.
  if (transformOpponent.size() < 3) {
    engine::Log::Error("The battle needs at least three opponent positions; no round is played.",
                       this);
  } else if (opponentTemplates.size() < kTypes) {
    engine::Log::Error("The battle needs five opponent templates; no round is played.", this);
  } else {
    StartRoutine(battaglia());
  }
  if (functionInterface) functionInterface->GameSessionStarted();
}

ResultStar* StateMachine::Stars() const {
  engine::SceneObject* pivot = numStar.get();
  return pivot ? pivot->GetComponent<ResultStar>() : nullptr;
}

engine::Routine StateMachine::battaglia() {
  // Cleared before the first wait, so a call to ricominciaBattaglia during the roughly 4 s of
  // introduction (0.5 + 1.5 + 2) cannot start a second round on top of this one.
  go = false;
  sequence = 0;
  Clean();
  opponentRandom = engine::Random::Range(0, kTypes);
  co_await engine::Seconds(0.5f);

  // Shows the type drawn first, the one the arrow will follow. If image has no entry for that
  // type, the previous sprite stays.
  if (engine::ui::Image* picture = imageTarget.get())
    if (opponentRandom < static_cast<int>(image.size())) picture->sprite = image[opponentRandom];
  co_await engine::Seconds(1.5f);

  const int places = static_cast<int>(transformOpponent.size()) - 1;
  randomPosition = engine::Random::Range(0, places);
  do {
    randomPositionOther = engine::Random::Range(0, places);
  } while (randomPositionOther == randomPosition);
  // Redrawn until the types differ, so the picture matches just one of the two opponents.
  do {
    randomOpponentOther = engine::Random::Range(0, kTypes);
  } while (randomOpponentOther == opponentRandom);
  co_await engine::Seconds(2.0f);

  if (engine::Animator* canvas = canvasController.get()) canvas->SetInteger("Start", 0);
  opponent = createOpponent(opponentRandom, randomPosition);
  if (engine::SceneObject* a = arrow.get())
    if (auto* follow = a->GetComponent<followOpponent>(); follow && opponent)
      follow->follow(&opponent->transform());
  opponentOther = createOpponent(randomOpponentOther, randomPositionOther);
  // Set last, once both opponents have been created, since it allows the next round to be started.
  go = true;
}

// Returns null for an index out of range or a failed copy, so callers must check the result.
// Without a place object the copy keeps the pose it was created with.
engine::SceneObject* StateMachine::createOpponent(int type, int position) {
  if (type < 0 || type >= static_cast<int>(opponentTemplates.size()) || position < 0 ||
      position >= static_cast<int>(transformOpponent.size()))
    return nullptr;
  engine::SceneObject* place = transformOpponent[position].get();
  engine::SceneObject* copy = engine::Instantiate(opponentTemplates[type]);
  if (!copy) return nullptr;
  copy->name = "Opponent " + std::to_string(type);
  if (place) {
    copy->transform().SetPosition(place->transform().position());
    copy->transform().SetEulerAngles(place->transform().eulerAngles());
  }
  // Parented after the pose is set, because the position and angles above are copied from the
  // place's world values.
  copy->transform().SetParent(&transform(), true);
  return copy;
}

// Call this after a result has been counted, as it decides on the current star total: below
// maxStar a finished round leads to the next, and at maxStar the session ends. The arrow stops
// following first, whichever way it goes, because the opponent it follows may be about to be
// destroyed.
void StateMachine::ricominciaBattaglia() {
  if (engine::SceneObject* a = arrow.get())
    if (auto* follow = a->GetComponent<followOpponent>()) follow->stopFollow();
  ResultStar* stars = Stars();
  // Without a ResultStar the count reads 0.
  const int count = stars ? stars->numStar : 0;
  if (go && sequence == 2 && count < maxStar && !sessionEnded_) StartRoutine(battaglia());
  engine::Log::Info("ricominciaBattaglia: " + std::to_string(count), this);
  // A second hit in the same moment finds the session already ended.
  if (count == maxStar && !sessionEnded_) {
    // Set before the interop call, so a call back into this method from there would not report the
    // end twice.
    sessionEnded_ = true;
    if (functionInterface) functionInterface->GameSessionEnded(false);
    Clean();
  }
}

void StateMachine::Clean() {
  // Each reference is tested, so this also works before the first round, when there are no
  // opponents yet.
  if (engine::SceneObject* o = opponent.get()) engine::Destroy(o);
  if (engine::SceneObject* o = opponentOther.get()) engine::Destroy(o);
}

// ---- ResultStar

void ResultStar::addStar() {
  // The sounds depend on the audio source, but the star below is counted without one. The hit
  // sound plays at once and the positive one a second later, so they do not start together.
  if (engine::AudioSource* source = audioOpponent.get()) {
    if (audioStricken) source->PlayOneShot(audioStricken);
    StartRoutine(PlayLater(audioPositive));
  }
  // The count stops at the session's last star, so a late second ball cannot undo it.
  numStar = std::min(numStar + 1, maxStars);
  if (engine::Animator* a = starController.get()) a->SetTrigger("ScoreTrigger");
}

// Gives the feedback for a wrong hit and leaves numStar unchanged.
void ResultStar::errorOpponent() {
  if (engine::Animator* a = starController.get()) a->SetTrigger("ErrorTrigger");
  if (engine::AudioSource* source = audioOpponent.get()) {
    if (audioStricken) source->PlayOneShot(audioStricken);
    StartRoutine(PlayLater(audioNegative));
  }
}

// The clip is taken by value so that the routine shares its ownership through the wait; a
// reference could dangle by the time it is played.
engine::Routine ResultStar::PlayLater(std::shared_ptr<engine::AudioClip> clip) {
  co_await engine::Seconds(1.0f);
  if (engine::AudioSource* source = audioOpponent.get(); source && clip) source->PlayOneShot(clip);
}

// ---- FireProjectile

void FireProjectile::Spara() {
  // sparato is true while a throw is allowed; CoolDown holds it false for half a second, which
  // limits throwing to about two balls a second.
  if (!sparato) return;
  StartRoutine(CoolDown());
  if (!missile) return;
  engine::SceneObject* ball =
      engine::Instantiate(missile, transform().position(), engine::Quaternion::identity());
  if (!ball) return;
  // An impulse changes speed by its size divided by the mass, so a ball of mass 2 leaves at 10
  // units a second and a heavier one more slowly.
  if (auto* body = ball->GetComponent<engine::Rigidbody>())
    body->AddForce(transform().forward() * 20.0f, engine::ForceMode::Impulse);
}

engine::Routine FireProjectile::CoolDown() {
  sparato = false;
  co_await engine::Seconds(0.5f);
  sparato = true;
}

// ---- NetworkProjectile

void NetworkProjectile::Start() { functionInterface = FindSnowInterop(); }

void NetworkProjectile::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Vector3 at = transform().position();
  if (explosionEffect) engine::Instantiate(explosionEffect, at, engine::Quaternion::identity());
  engine::Destroy(&sceneObject());
  // A miss is a contact with something not tagged "Opponent". The name test limits the count to
  // objects called exactly "Snowball(Clone)", so renaming the ball's template would stop misses
  // from being counted.
  if (collision.tag != "Opponent" && sceneObject().name == "Snowball(Clone)")
    if (functionInterface) functionInterface->IncrementMissedBallLaunchCount();
}

// ---- raycastOpponent

bool raycastOpponent::IsOpponentName(const std::string& name) {
  // The match is case-sensitive: "Body" passes through its capital B, "body" does not. The empty
  // test guards the access to the first character.
  return (!name.empty() && name[0] == 'B') || name == "hair|1" || name == "OpponentVerde";
}

void raycastOpponent::Start() { parentCamera = sceneObject().GetComponentInParent<engine::Camera>(); }

void raycastOpponent::Update() {
  engine::Camera* camera = parentCamera.get();
  if (!camera) return;
  // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the middle of the view at any
  // resolution.
  const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0));
  engine::RaycastHit hit;
  // When nothing is hit within playerSightDistance, the crosshair keeps its last colour.
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, playerSightDistance)) return;
  engine::Collider* collider = hit.collider.get();
  engine::ui::Image* picture = immagine.get();
  if (!collider || !picture) return;
  picture->color =
      IsOpponentName(collider->sceneObject().name) ? kCrosshairGreen : kCrosshairOrange;
}

// ---- SnowBallTapIndicatorSpawner

void SnowBallTapIndicatorSpawner::Start() {
  // Created once, so a repeated Start does not register a second recognizer and place two marks
  // for one tap.
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  thisCamera = GetComponent<engine::Camera>();
}

void SnowBallTapIndicatorSpawner::OnDestroy() {
  if (!tapRecognizer) return;
  // Unregistered before the handlers are dropped and the pointer released, because the handler
  // captures this and must not be called after the object is gone.
  engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer.get());
  tapRecognizer->gestureRecognizedEvent.RemoveAll();
  tapRecognizer.reset();
}

void SnowBallTapIndicatorSpawner::OnTap(engine::TapRecognizer& recognizer) {
  engine::Camera* camera = thisCamera.get();
  if (!tapIndicatorTemplate || !camera) return;
  const engine::Vector2 screen = recognizer.touchLocation();
  // Just x and y of this point are used; the mark gets a fixed z of 0.001.
  const engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  engine::SceneObject* mark = engine::Instantiate(
      tapIndicatorTemplate, engine::Vector3(p.x, p.y, 0.001f), engine::Quaternion::identity());
  if (!mark) return;
  mark->transform().SetLocalScale(scale);
  mark->transform().SetParent(&transform(), true);
  // Gives all the mark's sprites order 100, which draws them over sprites of lower order in the
  // same sorting layer.
  for (engine::SpriteRenderer* r : mark->GetComponentsInChildren<engine::SpriteRenderer>(true))
    r->sortingOrder = 100;
}
