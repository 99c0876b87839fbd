/*
 * Keeps the one gravity value that PhysicsWorld2D::Step reads, and answers point queries by
 * testing colliders' layers first, then their shapes.
 */
#include "engine/physics/physics_2d.h"

#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/physics/collider_2d.h"

namespace engine {
namespace {

Vector2 g_gravity = Physics2D::kDefaultGravity;

bool InMask(const Collider2D& collider, int layerMask) {
  int layer = collider.sceneObject().layer;
  // The range check must come first, since shifting by a negative count or by 32 and up is
  // undefined. A mask of 5 admits layers 0 and 2.
  return layer >= 0 && layer <= 31 &&
         (static_cast<unsigned>(layerMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

Vector2 Physics2D::gravity() {
  return g_gravity;
}

// Only stores the value; the next Step notices the difference and wakes sleeping dynamic bodies.
void Physics2D::SetGravity(const Vector2& g) {
  g_gravity = g;
}

void Physics2D::ResetSettings() {
  g_gravity = kDefaultGravity;
}

Ref<Collider2D> Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
  for (Collider2D* c : FindObjectsOfType<Collider2D>())
    if (InMask(*c, layerMask) && c->OverlapPoint(point)) return Ref<Collider2D>(c);
  return nullptr;
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
  std::vector<Ref<Collider2D>> out;
  for (Collider2D* c : FindObjectsOfType<Collider2D>())
    if (InMask(*c, layerMask) && c->OverlapPoint(point)) out.emplace_back(c);
  // Empty when nothing holds the point.
  return out;
}

}  // namespace engine
