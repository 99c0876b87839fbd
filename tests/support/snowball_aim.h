// Aiming help for the snowball battle's tests: the gyroscope attitude that turns the
// gyroscope camera to a wanted world rotation, and the rotation that sends a thrown ball
// (20 m/s from the throw point, under gravity) into a world point.
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace snowball_test {

// The camera under the gyroscope's parents shows parent * attitude * rotFix; the attitude
// that gives `world` undoes both.
inline engine::Quaternion AttitudeFor(const engine::Quaternion& world) {
  const engine::Quaternion parent = engine::Quaternion::Euler(90, 180, 0);
  const engine::Quaternion rotFix(0, 0, 1, 0);
  return engine::Quaternion::Inverse(parent) * world * engine::Quaternion::Inverse(rotFix);
}

// The camera rotation (yaw about y, then pitch) whose throw from `eye` lands on `target`:
// the throw point sits at (0, -0.25, 0.6) in the camera's frame, the ball leaves along the
// camera's forward axis at `speed`. Searched over pitch by simulating the flight.
inline engine::Quaternion AimAt(const engine::Vector3& eye, const engine::Vector3& target,
                                float speed = 20.0f) {
  const engine::Vector3 d = target - eye;
  const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
  float best = 0, bestError = 1e9f;
  for (float pitch = -30; pitch <= 30; pitch += 0.05f) {
    const engine::Quaternion r = engine::Quaternion::Euler(pitch, yaw, 0);
    const engine::Vector3 start = eye + r * engine::Vector3(0, -0.25f, 0.6f);
    const engine::Vector3 v = r * engine::Vector3(0, 0, 1) * speed;
    const float dx = target.x - start.x, dz = target.z - start.z;
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    if (horizontal < 0.1f) continue;
    const float t = std::sqrt(dx * dx + dz * dz) / horizontal;
    const float y = start.y + v.y * t - 0.5f * 9.81f * t * t;
    if (std::fabs(y - target.y) < bestError) {
      bestError = std::fabs(y - target.y);
      best = pitch;
    }
  }
  return engine::Quaternion::Euler(best, yaw, 0);
}

}  // namespace snowball_test
