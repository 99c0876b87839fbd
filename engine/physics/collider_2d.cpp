/*
 * Gives 2D colliders their shared geometry: a frame from the object's position and rotation, and
 * shapes from the subclass's AppendShapes with scale and offset already applied. Point tests and
 * bounds rebuild the shapes on each call, so they follow the current fields, and convert between
 * world units and metres at their edges. Enabling and disabling enter and remove the collider in
 * the physics world.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {
namespace {

// The collider's offset in the physics frame (metres, scaled with the object).
b2Vec2 ScaledCentre(const Vector2& offset, const Vector3& lossy) {
  return b2Vec2(offset.x * lossy.x / Physics2D::kUnitsPerMetre,
                offset.y * lossy.y / Physics2D::kUnitsPerMetre);
}

}  // namespace

b2Transform Collider2D::PhysicsFrameOf(const Transform& t) {
  Vector3 position = t.position();
  // The angle of the object's x axis in the x-y plane: its rotation about z, and a sound
  // answer too when content tilts an object about x or y.
  Vector3 right = t.rotation() * Vector3::right();
  // A quarter turn about z takes the x axis to (0, 1), and atan2(1, 0) gives pi/2.
  float angle = std::atan2(right.y, right.x);
  return b2Transform(
      b2Vec2(position.x / Physics2D::kUnitsPerMetre, position.y / Physics2D::kUnitsPerMetre),
      b2Rot(angle));
}

std::vector<std::unique_ptr<b2Shape>> Collider2D::BuildShapes() const {
  Vector3 lossy = transform().lossyScale();
  std::vector<std::unique_ptr<b2Shape>> shapes;
  // Scale goes into the shapes because a b2Transform carries only position and rotation.
  AppendShapes(Vector2(lossy.x, lossy.y), ScaledCentre(offset, lossy), shapes);
  return shapes;
}

bool Collider2D::OverlapPoint(const Vector2& worldPoint) const {
  if (!isActiveAndEnabled()) return false;
  b2Transform frame = PhysicsFrame();
  b2Vec2 p(worldPoint.x / Physics2D::kUnitsPerMetre, worldPoint.y / Physics2D::kUnitsPerMetre);
  for (const auto& shape : BuildShapes())
    if (shape->TestPoint(frame, p)) return true;
  return false;
}

void Collider2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Get()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveCollider(*this);
}

void Collider2D::HashInto(std::size_t& key, float value) {
  // The running key is mixed into each step, so the order of calls counts: offset (1, 2) and (2,
  // 1) take different paths.
  key ^= std::hash<float>()(value) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
}

std::size_t Collider2D::ShapeKey() const {
  // The trigger flag seeds the key, so switching it counts as a change like a new offset does.
  std::size_t key = isTrigger ? 1 : 2;
  HashInto(key, offset.x);
  HashInto(key, offset.y);
  return key;
}

Bounds Collider2D::bounds() const {
  b2Transform frame = PhysicsFrame();
  float z = transform().position().z;
  auto toWorld = [&](const b2Vec2& local) {
    b2Vec2 w = b2Mul(frame, local);
    return Vector3(w.x * Physics2D::kUnitsPerMetre, w.y * Physics2D::kUnitsPerMetre, z);
  };
  std::vector<std::unique_ptr<b2Shape>> shapes = BuildShapes();
  Bounds box;
  bool first = true;
  // The first point replaces the default box instead of growing it, so the default's own position
  // never counts.
  auto include = [&](const Vector3& p) {
    if (first)
      box = Bounds(p, Vector3::zero());
    else
      box.Encapsulate(p);
    first = false;
  };
  for (const auto& shape : shapes) {
    if (shape->GetType() == b2Shape::e_circle) {
      const auto& circle = static_cast<const b2CircleShape&>(*shape);
      Vector3 c = toWorld(circle.m_p);
      float r = circle.m_radius * Physics2D::kUnitsPerMetre;
      // Rotation does not change a circle's extent, so two opposite corners are enough.
      include(c - Vector3(r, r, 0));
      include(c + Vector3(r, r, 0));
    } else if (shape->GetType() == b2Shape::e_polygon) {
      // From the vertices: the library's own box adds its collision skin.
      const auto& polygon = static_cast<const b2PolygonShape&>(*shape);
      // Vertices are rotated before they are included: a 2 by 2 box turned 45 degrees gives bounds
      // about 2.83 wide.
      for (int i = 0; i < polygon.m_count; ++i) include(toWorld(polygon.m_vertices[i]));
    }
  }
  // No point was included, so the shape was degenerate and the box falls back to the scaled
  // offset.
  if (first) box = Bounds(toWorld(ScaledCentre(offset, transform().lossyScale())), Vector3::zero());
  return box;
}

}  // namespace engine
