// A half-line from an origin along a direction: picking rays from cameras and ray casts.
#pragma once

#include "engine/math/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  // Unit length when made by the constructor or by a camera; a zero direction stays zero.
  Vector3 direction = Vector3::forward();

  Ray() = default;
  Ray(const Vector3& origin, const Vector3& direction)
      : origin(origin), direction(direction.normalized()) {}

  // The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
