/*
 * Builds a scene from the strips of a sprite database when a flag is set. Update turns the flag
 * into one call of Generate, which makes a root object and puts a copy of the database object
 * under it. It then adds one child per strip, with a renderer bound to that strip by name and an
 * animator.
 */
#include "toolkit/sprites/scene_generator.h"

#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

void SceneGenerator::Update() {
  if (!generate) return;
  // Cleared before the call, so a request that finds no database is not tried again on each
  // update.
  generate = false;
  Generate();
}

void SceneGenerator::Generate() {
  SpriteDatabaseComponent* component = databaseComponent.get();
  if (!component) return;
  std::shared_ptr<SpriteDatabase> database = component->SpriteDatabase();
  if (!database) return;

  // Made only once a database is at hand, so an early return leaves no empty root behind.
  engine::SceneObject* root = engine::SceneObject::Create("GeneratedScene");
  engine::SceneObject* copy = engine::Instantiate(component->sceneObject(), &root->transform());
  copy->name = "Database";
  // Copied before the objects are made: the copy's own load must not change the list.
  std::vector<std::shared_ptr<SpriteStrip>> strips = database->SpriteStrips();
  for (const std::shared_ptr<SpriteStrip>& strip : strips) {
    engine::SceneObject* object = engine::SceneObject::Create(strip->Name, &root->transform());
    object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    auto* renderer = object->AddComponent<SpriteStripRenderer>();
    auto* animator = object->AddComponent<SpriteAnimator>();
    renderer->spriteDatabaseComponent = component;
    renderer->spriteStripName = strip->Name;
    // A strip of 0 or 1 frames keeps an empty animation list, for which SpriteAnimator::Step does
    // nothing.
    if (strip->Count() >= 2) {
      animator->fps = 25;
      animator->defaultAnimationIndex = 0;
      AnimationInfo animation;
      animation.name = "default";
      animation.looped = true;
      animation.startFrame = 0;
      animation.endFrame = strip->Count() - 1;
      animator->animations.push_back(animation);
    }
  }
}
