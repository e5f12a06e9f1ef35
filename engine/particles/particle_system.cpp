/*
 * Emits, ages and moves the particles of each enabled emitter. Enabled emitters share one list,
 * which a single engine stage walks to step them with the frame's time. Play, the emission rate
 * and the bursts feed Emit, which applies the particle cap and calls Spawn. Awake has to seed the
 * generator before the first draw, because a zero state would yield nothing but zeros.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> all;
  return all;
}

// The particle stage: after Update and the delayed calls, before LateUpdate (so a component
// checking IsAlive() after movement sees this frame's state).
class ParticleStage final : public System {
 public:
  static ParticleStage& Get() {
    static ParticleStage s;
    return s;
  }
  int order() const override { return 250; }
  void AfterUpdate(float dt) override {
    if (dt <= 0.0f) return;
    auto& all = Registry();
    for (size_t i = 0; i < all.size(); ++i) all[i]->Simulate(dt);  // emitters never add emitters here
  }
};

// Advances x by a fixed step and scrambles a copy, so repeated calls on one seed fill the
// generator's two words with different values.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

uint64_t& EmitterCounter() {
  static uint64_t n = 0;
  return n;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

ParticleSystem::~ParticleSystem() {
  // A slot still held here means the emitter is still listed; without this the stage would step a
  // destroyed object.
  if (slot_ >= 0) OnDisable();
}

void ParticleSystem::Awake() {
  // Seeded from the run's seed and the emitter's birth order: the same run draws the same
  // particles, and the game's own generator is never touched.
  uint64_t x = Random::seed() * 0x2545F4914F6CDD1Dull + ++EmitterCounter();
  rng_[0] = SplitMix(x);
  rng_[1] = SplitMix(x);
}

void ParticleSystem::OnEnable() {
  if (slot_ < 0) {
    slot_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
  }
  Engine::Get().AddSystem(&ParticleStage::Get());
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  if (slot_ < 0) return;
  auto& all = Registry();
  // The last emitter fills the freed slot and learns its new index: removing A from A, B, C leaves
  // C, B. If this emitter is the last, both writes hit itself, so slot_ is reset only afterwards.
  all[static_cast<size_t>(slot_)] = all.back();
  all[static_cast<size_t>(slot_)]->slot_ = slot_;
  all.pop_back();
  slot_ = -1;
}

float ParticleSystem::Next01() {
  // xorshift128+
  uint64_t s1 = rng_[0];
  const uint64_t s0 = rng_[1];
  rng_[0] = s0;
  s1 ^= s1 << 23;
  rng_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and peaks at
  // 16777215/16777216.
  return static_cast<float>((rng_[1] + s0) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  // Bursts are taken in list order through this index, so they need to be sorted by time.
  nextBurst_ = 0;
  // Bursts at time 0 go out at once, so an effect shown this frame has particles this frame.
  while (nextBurst_ < main.bursts.size() && main.bursts[nextBurst_].time <= 0.0f) Emit(main.bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  // Surviving particles keep playing_ set, so Simulate goes on ageing them until the last one
  // dies.
  playing_ = !particles_.empty();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles over the cap are dropped, not queued: with 195 alive and a cap of 200, Emit(10) adds
  // 5.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) Spawn();
}

Vector3 ParticleSystem::Direction(Vector3& offset) {
  const float a = Next01() * 6.2831853f;
  switch (main.shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
      // A uniform height combined with a uniform angle covers the sphere's surface evenly, without
      // crowding the poles.
      float z = Next01() * 2.0f - 1.0f;
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      Vector3 d(r * std::cos(a), z, r * std::sin(a));
      if (main.shape == EmitterShape::Hemisphere) d.y = std::abs(d.y);
      offset = d * (main.shapeRadius * Next01());
      return d;
    }
    case EmitterShape::Circle: {
      Vector3 d(std::cos(a), 0.0f, std::sin(a));
      offset = d * main.shapeRadius;
      return d;
    }
    case EmitterShape::Cone:
    default: {
      // The square root spreads directions evenly across the cone instead of bunching them at its
      // axis. At 25 degrees a draw of 0.25 gives half of 0.42, so about 0.21 sideways and 0.98 up.
      float spread = std::sin(glm::radians(main.coneAngle)) * std::sqrt(Next01());
      Vector3 d(spread * std::cos(a), std::sqrt(std::max(0.0f, 1.0f - spread * spread)), spread * std::sin(a));
      offset = Vector3(std::cos(a), 0.0f, std::sin(a)) * (main.shapeRadius * Next01());
      return d;
    }
  }
}

void ParticleSystem::Spawn() {
  Particle p;
  Vector3 offset;
  // The order of the draws decides what a seed produces; reordering them changes the particles of
  // every run.
  Vector3 dir = Direction(offset);
  p.velocity = dir * Draw(main.startSpeed);
  p.position = offset;
  p.lifetime = std::max(0.01f, Draw(main.startLifetime));
  p.size = Draw(main.startSize);
  p.color = Mix(main.startColor, main.startColor2, Next01());
  if (main.simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    // From here the particle no longer follows the emitter. Its velocity is only rotated, so the
    // object's scale does not alter its speed.
    p.position = t.TransformPoint(offset);
    p.velocity = t.rotation() * p.velocity;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;
  // Gravity pulls down in the world; in local space that is the object's own down.
  Vector3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSpace::Local && main.gravityModifier != 0.0f)
    gravity = glm::inverse(transform().rotation()) * gravity;
  // The clamp makes strong drag stop a particle rather than reverse it: at dt 0.1, drag 2 keeps
  // 0.8 of the velocity and drag 20 keeps none.
  const float keep = main.drag > 0.0f ? std::max(0.0f, 1.0f - main.drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still stepped in this
      // pass. Particle order is not preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission follows the ageing loop, so particles born in this step start at age 0 and are first
  // moved in the next one.
  if (emitting_) {
    const float before = cycleTime_;
    cycleTime_ += dt;
    // The fraction carries over between steps: 10 per second at dt 0.016 adds 0.16 a step, so the
    // first particle appears on the seventh.
    emitDebt_ += main.rateOverTime * dt;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    while (nextBurst_ < main.bursts.size() && main.bursts[nextBurst_].time <= cycleTime_) {
      // A burst at or before the step's start is skipped unless the step began at zero. With
      // bursts listed at 0.5 then 0.2, the second is normally reached too late and dropped.
      if (main.bursts[nextBurst_].time > before || before == 0.0f) Emit(main.bursts[nextBurst_].count);
      ++nextBurst_;
    }
    if (cycleTime_ >= main.duration) {
      if (main.loop) {
        // The overshoot carries into the next cycle: with duration 1, reaching 1.03 restarts at
        // 0.03 and emits the bursts due by then. The floor keeps fmod from dividing by zero.
        cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
        nextBurst_ = 0;
        while (nextBurst_ < main.bursts.size() && main.bursts[nextBurst_].time <= cycleTime_) Emit(main.bursts[nextBurst_++].count);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Mul(p.color, Mix(main.colorStartTint, main.colorEndTint, p.life01()));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  // A size of 0.2 with scales from 1 to 3 gives 0.4 at half life.
  return p.size * (main.sizeStartScale + (main.sizeEndScale - main.sizeStartScale) * p.life01());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace engine
