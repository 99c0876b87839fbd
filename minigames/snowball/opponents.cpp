/*
 * Runs an opponent from its arrival to its exit, and turns the arrow and other objects that face
 * something. An opponent either throws four balls or just waits, then leaves by itself, unless a
 * child's ball hits it first. Both endings change the sequence in the shared StateMachine and
 * restart its round, and a hit also reports to the star counter and the host. Scene objects are
 * found by name, so those names and whoIs must agree with the scene.
 */
#include "minigames/snowball/opponents.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/handheld.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "minigames/snowball/battle.h"

namespace {
// Null when the object is missing or has no animator; the setters below then do nothing.
engine::Animator* AnimatorOf(const std::string& name) {
  engine::SceneObject* o = engine::SceneObject::Find(name);
  return o ? o->GetComponent<engine::Animator>() : nullptr;
}

// A prefix test that minds case: "Snowball(Clone)" passes, "RedSnowball" and "snowball" do not.
bool IsChildBall(const std::string& name) { return name.rfind("Snowball", 0) == 0; }
}  // namespace

// OnCollisionEnter tells balls apart by name alone, so an opponent's ball named like the child's
// would count as a hit by the child. The name in the description comes before the template's own.
// A null template passes, since it throws nothing anyway.
bool IsOpponentBallTemplate(const std::shared_ptr<engine::Template>& ball,
                            const engine::Object* context) {
  if (!ball) return true;
  const nlohmann::json& d = ball->description();
  const std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>()
                                                                      : ball->name();
  if (!IsChildBall(name)) return true;
  engine::Log::Error("An opponent's ball template is named \"" + name +
                         "\", like the child's balls; the opponent throws none.",
                     context);
  return false;
}

// ---- collisionePalla

void collisionePalla::Start() {
  canvasController = AnimatorOf("Overlay Canvas");
  stateMachine = engine::SceneObject::Find("State Machine");
  mirino = engine::SceneObject::Find("Mirino");
  conteggio = engine::SceneObject::Find("PivotStar");
  // The target is copied once, so this opponent is judged by the round it was created in even if
  // the controller draws another number later.
  if (StateMachine* controller = Controller()) target = controller->opponentRandom;
  opponentController = AnimatorOf("AnimatorOpponent " + std::to_string(whoIs));
  // Without a missile, CreateProjectile still resets the animator but throws nothing, so the
  // opponent keeps its timing.
  if (!IsOpponentBallTemplate(missile, this)) missile.reset();
  // Exactly one of the two routines is started; destroyObject stops both handles without asking
  // which one ran.
  if (fire)
    FireFunctionRoutine = StartRoutine(FireFunction());
  else
    NoFireStateRoutine = StartRoutine(NoFireState());
  functionInterface = FindSnowInterop();
}

StateMachine* collisionePalla::Controller() const {
  engine::SceneObject* o = stateMachine.get();
  return o ? o->GetComponent<StateMachine>() : nullptr;
}

// Finds the numbered opponent object by name. The throw starts from it and the exit hides it,
// while destroyObject removes this component's own object.
engine::SceneObject* collisionePalla::Self() const {
  return engine::SceneObject::Find("Opponent " + std::to_string(whoIs));
}

void collisionePalla::SetOperazione(int value) {
  if (engine::Animator* a = opponentController.get()) a->SetInteger("Operazione", value);
}

void collisionePalla::SetCanvasStart() {
  if (engine::Animator* a = canvasController.get()) a->SetInteger("Start", 1);
}

void collisionePalla::CreateProjectile() {
  SetOperazione(0);
  engine::SceneObject* self = Self();
  if (!missile || !self) return;
  // The ball starts one unit above the opponent's origin and is pushed along this component's
  // forward direction, with the random number as the strength of the impulse.
  const engine::Vector3 at = self->transform().position() + engine::Vector3(0, 1, 0);
  engine::SceneObject* ball = engine::Instantiate(missile, at, engine::Quaternion::identity());
  if (!ball) return;
  randomRadius = engine::Random::Range(15, 25);
  ball->transform().SetParent(&transform(), true);
  if (auto* body = ball->GetComponent<engine::Rigidbody>())
    body->AddForce(transform().forward() * static_cast<float>(randomRadius),
                   engine::ForceMode::Impulse);
}

void collisionePalla::Leave() {
  if (StateMachine* controller = Controller()) {
    // An opponent that leaves by itself raises the sequence by one, while a hit sets it to 2.
    ++controller->sequence;
    controller->ricominciaBattaglia();
  }
}

engine::Routine collisionePalla::FireFunction() {
  co_await engine::Seconds(3.0f);
  // Each pass takes 4.5 s after the first 3 s, so the throws come at about 3.5, 8, 12.5 and 17 s
  // and the exit begins at 21 s.
  for (int i = 0; i < 4; ++i) {
    co_await engine::Seconds(0.5f);
    CreateProjectile();
    co_await engine::Seconds(4.0f);
  }
  if (!opponentController)
    engine::Log::Error("No animator for opponent " + std::to_string(whoIs) + "; it leaves as is.",
                       this);
  SetOperazione(1);
  co_await engine::Seconds(randomTimeExit);
  explosion(transform().position(), exitEsplosione);
  co_await engine::Seconds(0.1f);
  SetCanvasStart();
  co_await engine::Seconds(1.0f);
  Leave();
  // Hiding comes last, after the burst has had its time and the controller has been told.
  if (engine::SceneObject* self = Self()) self->SetActive(false);
}

engine::Routine collisionePalla::NoFireState() {
  // Stands in for the throwing phase. Here the controller is told before the burst, not after it
  // as in FireFunction.
  co_await engine::Seconds(17.0f);
  SetOperazione(1);
  co_await engine::Seconds(randomTimeExit);
  Leave();
  explosion(transform().position(), exitEsplosione);
  SetCanvasStart();
  co_await engine::Seconds(1.0f);
  if (engine::SceneObject* self = Self()) self->SetActive(false);
}

void collisionePalla::explosion(engine::Vector3 positionTmp,
                                const std::shared_ptr<engine::Template>& explosionType) {
  if (!explosionType) return;
  engine::SceneObject* burst = engine::Instantiate(explosionType, &transform(), false);
  if (!burst) return;
  // The burst is a child of this opponent, but its place is then set in world coordinates, so it
  // appears at the point passed in.
  burst->transform().SetPosition(positionTmp);
  burst->transform().Translate(engine::Vector3(0, 0, 0.1f), true);
  burst->transform().SetLocalRotation(engine::Quaternion::identity());
  esplosioneTmp = burst;
}

void collisionePalla::OnCollisionEnter(const engine::Collision& collision) {
  // Balls thrown by opponents, and everything else that touches this one, are ignored here.
  if (!IsChildBall(collision.name)) return;
  engine::Log::Info(collision.name + "Collision", this);
  ResultStar* stars = nullptr;
  if (engine::SceneObject* pivot = conteggio.get()) stars = pivot->GetComponent<ResultStar>();
  // With target 2, the opponent whose whoIs is 2 earns the star; a hit on any other one is an
  // error.
  if (whoIs == target) {
    if (stars) stars->addStar();
    if (functionInterface) functionInterface->IncrementCorrectCharaterBallHitCount();
  } else {
    if (stars) stars->errorOpponent();
    if (functionInterface) functionInterface->IncrementWrongCharaterBallHitCount();
  }
  // A hit on the wrong opponent also counts as a throw on target: aim and recognition are scored
  // separately.
  if (functionInterface) functionInterface->IncrementOnTargetBallLaunchCount();
  SetCanvasStart();
  // The burst appears at the ball, or at the opponent if the ball is already gone.
  engine::Vector3 at = transform().position();
  if (engine::SceneObject* ball = collision.gameObject.get()) at = ball->transform().position();
  explosion(at, esplosione);
  engine::Handheld::Vibrate();
  StartRoutine(destroyObject());
}

engine::Routine collisionePalla::destroyObject() {
  co_await engine::Seconds(0.4f);
  if (StateMachine* controller = Controller()) {
    controller->sequence = 2;
    controller->ricominciaBattaglia();
  }
  // Stopped so that the pending exit cannot raise the sequence again after the hit has set it.
  StopRoutine(FireFunctionRoutine);
  StopRoutine(NoFireStateRoutine);
  // The crosshair is reset by hand because the opponent it may be resting on is about to vanish.
  ResetCrosshair(mirino.get());
  engine::Destroy(&sceneObject());
}

// ---- followOpponent

void followOpponent::follow(engine::Transform* opponent) {
  // The old routine goes first, or two of them would turn the arrow towards different opponents.
  StopRoutine(seguiRoutine);
  seguiRoutine = StartRoutine(Segui(engine::Ref<engine::Transform>(opponent)));
  if (engine::ui::Image* a = arrow.get()) a->SetEnabled(true);
}

void followOpponent::stopFollow() {
  StopRoutine(seguiRoutine);
  if (engine::ui::Image* a = arrow.get()) a->SetEnabled(false);
}

engine::Routine followOpponent::Segui(engine::Ref<engine::Transform> opponent) {
  while (true) {
    engine::Camera* camera = parentCamera.get();
    engine::Transform* target = opponent.get();
    // The routine ends by itself once the camera or the opponent is gone.
    if (!camera || !target) co_return;
    Point(camera->transform().eulerAngles().y, target->eulerAngles().y);
    co_await engine::Seconds(0.1f);
  }
}

void followOpponent::Point(float cameraYaw, float opponentYaw) {
  // The difference is not wrapped at 360, which is why the sides swap above 190. For a camera at
  // 20, an opponent at 100 gives 80 and the pose (0, 180, 0), while one at 300 gives 280 and the
  // pose (0, 0, 0).
  angle = std::fabs(cameraYaw - opponentYaw);
  // At exactly 180 the arrow keeps its last pose and alpha, as it does at 160 and 190 when the
  // camera is below 180.
  if (cameraYaw == 180) return;
  const bool below = cameraYaw < 180;
  engine::Vector3 pose;
  float alpha = 1;
  // The yaws are nearly opposite, so the arrow takes its third pose at half opacity.
  if (angle > 160 && angle < 190) {
    pose = engine::Vector3(0, 0, -90);
    alpha = 0.5f;
  } else if (angle <= 160) {
    if (below && angle == 160) return;
    pose = below ? engine::Vector3(0, 180, 0) : engine::Vector3(0, 0, 0);
  } else {
    if (below && angle == 190) return;
    pose = below ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 180, 0);
  }
  transform().SetLocalEulerAngles(pose);
  if (engine::ui::Image* a = arrow.get()) {
    // Only the alpha changes; the image keeps its own red, green and blue.
    c = a->color;
    c.a = alpha;
    a->color = c;
  }
}

// ---- objLookAt, provaLookAtOpponent

void objLookAt::Start() {
  // Turned once at the start; a target that moves later is not followed.
  engine::SceneObject* t = target.get();
  if (!t) return;
  const engine::Vector3 d = t->transform().position() - transform().position();
  engine::Quaternion look = engine::Quaternion::LookRotation(d);
  // Zero means "keep the roll of the look rotation", so a roll of zero cannot be forced.
  if (zForcedRotation != 0) {
    const engine::Vector3 e = look.eulerAngles();
    look = engine::Quaternion::Euler(e.x, e.y, zForcedRotation);
  }
  transform().SetRotation(look);
}

void provaLookAtOpponent::Start() {
  target = engine::SceneObject::Find("Puntamento2");
  engine::SceneObject* t = target.get();
  if (!t) return;
  const engine::Vector3 d = t->transform().position() - transform().position();
  // Only the yaw is set and height is ignored: an offset of x 1 and z 1 gives 45 degrees, x 0 and
  // z -1 gives 180.
  transform().SetEulerAngles(
      engine::Vector3(0, std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg, 0));
}
