// Axis-aligned 3D box (renderer and collider bounds), stored as centre and half-size.
#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  constexpr Bounds() = default;
  // Takes the full size, not the extents.
  constexpr Bounds(const Vector3& center, const Vector3& size)
      : center(center), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max);

  // Grows to include the point (or box).
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& bounds);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount);
  void Expand(const Vector3& amount);

  // Faces count as inside.
  bool Contains(const Vector3& point) const;
  // Boxes that touch count as intersecting.
  bool Intersects(const Bounds& other) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
