// ParticleSystem: an emitter on an object and the particles it has emitted. Settings are plain
// data set by content (rate, bursts, lifetime, speed, size, colour, gravity, over-life curves,
// world or local space). The particle stage (ParticleStage, after Update) simulates every
// playing emitter on game time in every run, headless included, so anything waiting on
// `IsAlive()` or `particleCount()` behaves the same with and without a window. Random draws come
// from the emitter's own generator, seeded from the run's seed: emitters never move the game's
// own random sequence. The desktop renderer reads `particles()` and draws camera-facing quads,
// one batch per emitter.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

// A value drawn uniformly between min and max each time a particle is born.
struct RandomRange {
  float min = 0.0f;
  float max = 0.0f;
  RandomRange() = default;
  RandomRange(float v) : min(v), max(v) {}
  RandomRange(float a, float b) : min(a), max(b) {}
};

enum class ParticleSpace { Local, World };
enum class EmitterShape { Sphere, Hemisphere, Cone, Circle };  // particles move outwards from it

struct ParticleBurst {
  float time = 0.0f;  // seconds into the emitter's cycle
  int count = 1;
};

struct ParticleSettings {
  float duration = 1.0f;  // seconds of one emission cycle
  bool loop = false;      // emit cycle after cycle until stopped
  bool playOnAwake = true;
  RandomRange startLifetime{1.0f};  // seconds
  RandomRange startSpeed{1.0f};     // metres/second, along the shape's outward direction
  RandomRange startSize{0.2f};      // metres, quad edge
  Color startColor = Color::White();
  Color startColor2 = Color::White();  // each particle picks a colour between the two
  float gravityModifier = 0.0f;        // times 9.81 m/s² downwards
  float drag = 0.0f;                   // fraction of velocity lost per second (0..)
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 200;

  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;

  EmitterShape shape = EmitterShape::Cone;
  float shapeRadius = 0.1f;  // metres; where particles are born
  float coneAngle = 25.0f;   // degrees from the local up axis (Cone)

  // Over each particle's life: colour multiplied from `startTint` to `endTint`, size from
  // `startScale` to `endScale` times its start size.
  Color colorStartTint = Color::White();
  Color colorEndTint{1.0f, 1.0f, 1.0f, 0.0f};
  float sizeStartScale = 1.0f;
  float sizeEndScale = 1.0f;
};

struct Particle {
  Vector3 position;  // world, or the emitter's local space (ParticleSpace::Local)
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.2f;
  Color color;  // at birth

  float life01() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem final : public Component {
 public:
  ~ParticleSystem() override;

  ParticleSettings main;

  void Play();   // starts a new cycle (keeps live particles)
  void Stop(bool clear = false);  // ends emission; live particles finish unless `clear`
  void Clear();  // removes every live particle
  void Emit(int count);  // emits now, playing or not

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Still emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return cycleTime_; }  // seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }

  // The current colour and size of a particle, its over-life curves applied.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // A particle's position in the world.
  Vector3 WorldPosition(const Particle& p) const;

  void Simulate(float dt);  // the particle stage; tests may call it directly

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<ParticleSystem*>& All();  // every enabled emitter (the renderer's list)

 private:
  float Next01();
  float Draw(const RandomRange& r) { return r.min + (r.max - r.min) * Next01(); }
  void Spawn();
  Vector3 Direction(Vector3& offset);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the rate
  size_t nextBurst_ = 0;
  uint64_t rng_[2] = {0, 0};
  int slot_ = -1;
};

}  // namespace engine
