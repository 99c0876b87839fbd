/*
 * Simulates particles in local space and appends one quad for each when drawn. Update passes
 * scaled time to Simulate, which moves and expires the existing particles before emitting new
 * ones, so a new particle is first drawn where it started. playing_, emitting_ and paused_ are
 * separate because particles outlive the emission: a finished cycle clears emitting_ at once, but
 * playing_ only when the last particle is gone.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;  // metres per second squared
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

ParticleSystem::ParticleSystem() {
  sharedMaterial = SpriteRenderer::DefaultMaterial();
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Reseed() {
  uint32_t seed = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                                  : static_cast<uint32_t>(EffectsRandom::Range(1, 0x7fffffff));
  random_.seed(seed);
  seeded_ = true;
}

void ParticleSystem::Play() {
  bool wasPaused = paused_;
  paused_ = false;
  // Resuming keeps the cycle time, the emission debt and the random sequence; the code below
  // restarts them.
  if (wasPaused && playing_) return;
  if (playing_ && emitting_) return;
  Reseed();
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  // Particles left alive still move and age, as Update checks only paused_.
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  paused_ = true;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

float ParticleSystem::RandomValue() {
  if (!seeded_) Reseed();
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
  // rounds up to 1.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  Particle p;
  float r = shapeRadius > 0.0f ? shapeRadius : 0.0f;
  if (shape == ShapeType::Circle) {
    // Uniform over the disc; the direction points away from the centre.
    float angle = RandomValue() * 2.0f * 3.14159265358979f;
    // The square root evens out the density: a quarter of the values fall within half the radius,
    // which is a quarter of the area.
    float distance = r * std::sqrt(RandomValue());
    Vector3 direction(std::cos(angle), std::sin(angle), 0.0f);
    p.position = direction * distance;
    p.velocity = direction * startSpeed;
  } else {
    // With shapeAngle 25, random values 0, 0.5 and nearly 1 give -25, 0 and nearly 25 degrees from
    // up.
    float spread = (RandomValue() * 2.0f - 1.0f) * shapeAngle * kDegToRad;
    p.position = Vector3((RandomValue() * 2.0f - 1.0f) * r, 0.0f, 0.0f);
    p.velocity = Vector3(-std::sin(spread), std::cos(spread), 0.0f) * startSpeed;
  }
  p.lifetime = startLifetime;
  p.size = startSize;
  p.color = Color32(startColor);
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  // A full system has no room, and a zero or negative count emits nothing.
  int room = std::max(0, maxParticles - particleCount());
  for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::Update() {
  if (paused_) return;
  float dt = Time::deltaTime();
  if (dt > 0.0f) Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
  Vector3 gravity = Vector3::zero();
  // Gravity points down in the world, so it is turned into local space, where the velocities are.
  if (gravityModifier != 0.0f)
    gravity = transform().InverseTransformVector(
        Vector3(0.0f, -kGravity * worldUnitsPerMetre * gravityModifier, 0.0f));
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float emitTime = dt;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (loop && duration > 0.0f) {
        cycleTime_ = std::fmod(cycleTime_, duration);
      } else {
        // Only the part of the step inside the cycle emits.
        emitTime = std::max(0.0f, dt - (cycleTime_ - duration));
        emitting_ = false;
      }
    }
    // At 10 per second and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12,
    // emits one particle and keeps 0.12. Particles refused for lack of room are not owed later.
    emitDebt_ += std::max(0.0f, rateOverTime) * emitTime;
    int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

bool ParticleSystem::AppendGeometry(RenderGeometry& out) const {
  if (particles_.empty()) return false;
  Matrix4x4 toWorld = transform().localToWorldMatrix();
  const Camera* camera = billboard ? CurrentCamera() : nullptr;
  if (camera) {
    // Centres from the object's space; the quads turned to the camera, scaled alike.
    Matrix4x4 facing = ToWorldFacing(true);
    // AppendQuad applies `facing` again, which cancels the inverse here: centres land where
    // toWorld puts them, while the corner offsets follow the facing axes.
    Matrix4x4 toFacing = facing.inverse() * toWorld;
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Particle& p : particles_) {
      float h = p.size * 0.5f;
      Vector3 c = toFacing.MultiplyPoint3x4(p.position);
      const Vector3 corners[4] = {c + Vector3(-h, -h, 0), c + Vector3(-h, h, 0),
                                  c + Vector3(h, h, 0), c + Vector3(h, -h, 0)};
      out.AppendQuad(facing, corners, uvs, p.color);
    }
    return true;
  }
  for (const Particle& p : particles_) {
    float h = p.size * 0.5f;
    const Vector3 corners[4] = {p.position + Vector3(-h, -h, 0), p.position + Vector3(-h, h, 0),
                                p.position + Vector3(h, h, 0), p.position + Vector3(h, -h, 0)};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    out.AppendQuad(toWorld, corners, uvs, p.color);
  }
  return true;
}

}  // namespace engine
