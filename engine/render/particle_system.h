// ParticleSystem: a minimal emitter drawn as quads in the x-y plane (or, with billboard,
// turned to the camera drawing them) with its
// material (the material's main texture over the particle's colour). Particles live in the
// object's local space, so they move with it; they are simulated on scaled time in Update
// (nothing moves, ages or is emitted at a time scale of 0 or while paused).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  // Where particles start and which way they go, in the object's x-y plane.
  enum class ShapeType {
    // From a point on a segment of 2 * shapeRadius across the object's local up, within
    // shapeAngle degrees either side of up.
    Cone = 0,
    // From a point inside the circle of shapeRadius, outwards from its centre.
    Circle = 1,
  };

  struct Particle {
    Vector3 position;  // local
    Vector3 velocity;  // local units per second
    float age = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
    Color32 color;
  };

  // Starts with the sprites' default material (white quads in the particles' colours).
  ParticleSystem();

  // Main settings. One emission cycle lasts `duration` seconds; with `loop` it repeats,
  // without it emission stops at its end.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;  // world units per second
  float startSize = 1.0f;   // edge of the quad in local units
  Color startColor = Color::white();
  // Times the world's gravity: 9.81 m/s^2 downwards at worldUnitsPerMetre.
  float gravityModifier = 0.0f;
  // 100 in 2D scenes (a unit is a pixel of the reference view); 1 in 3D scenes, which are
  // in metres.
  float worldUnitsPerMetre = 100.0f;
  // Each particle's quad faces the camera drawing it (perspective views).
  bool billboard = false;
  int maxParticles = 1000;
  // Particles per second while playing.
  float rateOverTime = 10.0f;
  ShapeType shape = ShapeType::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;
  // Seed of this system's own random sequence, taken at each Play; 0 draws one from
  // engine::Random (which tests seed).
  int randomSeed = 0;

  // Starts emitting from the beginning of a cycle, or resumes after Pause.
  void Play();
  // Stops emitting; isPlaying is false at once. Particles already out live to the end of
  // their lifetime unless `clear`.
  void Stop(bool clear = false);
  // Freezes the particles and the emission until Play.
  void Pause();
  void Clear();
  // Emits `count` particles now (playing or not), up to maxParticles in all.
  void Emit(int count);

  // Emitting, or a non-looping cycle that ended with particles still alive; false while
  // paused or stopped.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  bool AppendGeometry(RenderGeometry& out) const override;

 private:
  // Advances the particles and the emission by `dt` seconds.
  void Simulate(float dt);
  float RandomValue();  // [0, 1)
  void EmitOne();
  void Reseed();

  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the rate
};

}  // namespace engine
