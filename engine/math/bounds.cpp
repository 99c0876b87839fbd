/*
 * Grows, tests and prints a box whose corners are computed on demand from its centre and
 * half-size; Encapsulate goes through corners and back via SetMinMax, while Expand changes only
 * the half-size and leaves the centre alone.
 */
#include "engine/math/bounds.h"

#include <ostream>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
  // Extents come first because the centre is built from them: min 2 and max 6 give extents 2, then
  // centre 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
  SetMinMax(Vector3::Min(min(), bounds.min()), Vector3::Max(max(), bounds.max()));
}

void Bounds::Expand(float amount) {
  // Half goes to each side, so Expand(2) moves every face out by 1.
  extents += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(const Vector3& amount) {
  extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min(), hi = max();
  const Vector3 olo = other.min(), ohi = other.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "(center:" << b.center << ", extents:" << b.extents << ")";
}

}  // namespace engine
