/*
 * Fills the scene with a fixed number of props and then recycles them. SpawnerLoader creates them
 * as its own children, and since PropFalling moves a fallen prop back up instead of destroying it,
 * spawning stops once the limit is reached.
 */
#include "content/download_scene/falling_props.h"

#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/time/time.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

void SpawnerLoader::Update() {
  if (!propToSpawn || transform().childCount() >= maxChildren) return;
  const float x = engine::EffectsRandom::Range(minX, maxX);
  // A 2D scene: the props turn about the view axis only.
  const float angle = engine::EffectsRandom::Range(0.0f, 360.0f);
  engine::SceneObject* prop =
      engine::Instantiate(propToSpawn, engine::Vector3(x, kSpawnHeight, 0),
                          engine::Quaternion::Euler(0, 0, angle), &transform());
  (void)prop;
}

void PropFalling::PickFrame() {
  // The upper bound is exclusive, so maxIndexSprite 4 gives frames 0 to 3; a value of 0 or less is
  // raised to 1 and gives frame 0.
  if (auto* strip = GetComponent<SpriteStripRenderer>())
    strip->spriteIndex = static_cast<float>(engine::EffectsRandom::Range(0, maxIndexSprite > 0 ? maxIndexSprite : 1));
}

void PropFalling::Start() {
  PickFrame();
}

void PropFalling::Update() {
  engine::Transform& t = transform();
  t.SetPosition(t.position() + velocity * engine::Time::deltaTime());
  if (t.position().y <= kBottom) RestartProps();
}

void PropFalling::RestartProps() {
  // Draws 1, 2 or 3, so a draw of 2 gives 900. The x position is kept.
  y_start = 500.0f + 200.0f * static_cast<float>(engine::EffectsRandom::Range(1, 4));
  engine::Transform& t = transform();
  t.SetPosition(engine::Vector3(t.position().x, y_start, 0));
  PickFrame();
  // Undoes a tap, which triggered the animator and switched the collider off.
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hidle");
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
}
