// Emitters: rate and bursts, lifetimes, stop and clear, over-life curves, world and local space,
// their own random numbers and the frame loop's particle stage.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"

namespace engine {
namespace {

// A power of two, so summing frames adds no rounding: 16 frames are exactly 0.25 s, and the counts
// below can be compared exactly.
constexpr float kDt = 1.0f / 64;

class Particles : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so Run(0.8f) is 51.2 frames and runs 51.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Engine::Get().Frame(kDt);
  }
  ParticleSystem* Emitter(ParticleSettings s) {
    GameObject* go = GameObject::Create("Effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main = s;
    // The settings arrive after the component exists, so whatever it began with its defaults is
    // stopped and dropped first; Play then starts a cycle under `s`. A burst at time 0 is
    // therefore born inside this helper, before a frame runs.
    ps->Stop(true);
    if (s.playOnAwake) ps->Play();
    return ps;
  }
};

TEST_F(Particles, RateAndBurstsEmitAndParticlesDieAtTheirLifetime) {
  ParticleSettings s;
  s.duration = 1.0f;
  s.rateOverTime = 32.0f;
  s.bursts = {{0.0f, 10}, {0.5f, 5}};
  s.startLifetime = 0.75f;
  ParticleSystem* ps = Emitter(s);
  EXPECT_EQ(ps->particleCount(), 10) << "a burst at 0 is there at once";
  Run(0.25f);
  // 10 from the burst plus 32 per second over 0.25 s, which is 8.
  EXPECT_EQ(ps->particleCount(), 18);
  Run(0.25f);
  EXPECT_EQ(ps->particleCount(), 10 + 5 + 16);
  Run(0.5f);  // cycle over, first burst gone at 0.75
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // The last particles are born by 1.0 s and die by 1.75 s; this run ends just short of 1.8 s.
  Run(0.8f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopEndsEmissionWhileLiveParticlesFinishAndClearRemovesThem) {
  ParticleSettings s;
  s.loop = true;
  s.rateOverTime = 64.0f;
  s.startLifetime = 1.0f;
  ParticleSystem* ps = Emitter(s);
  Run(0.5f);
  const int n = ps->particleCount();
  EXPECT_GT(n, 20);
  ps->Stop();
  Run(0.25f);
  // The oldest particle is about 0.75 s old here, under its 1 s lifetime.
  EXPECT_EQ(ps->particleCount(), n) << "no new ones, none old enough to die";
  EXPECT_TRUE(ps->IsAlive());
  ps->Clear();
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  Run(0.25f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->gameObject().SetActive(false);
  // No frame runs after SetActive, so deactivation itself has to end the effect.
  EXPECT_FALSE(ps->IsAlive()) << "hiding the effect ends it";
}

TEST_F(Particles, GravitySpeedAndOverLifeCurves) {
  ParticleSettings s;
  s.bursts = {{0.0f, 1}};
  s.rateOverTime = 0.0f;
  // Zero speed and zero radius leave gravity as the sole cause of movement, from a known birth
  // point.
  s.startSpeed = 0.0f;
  s.gravityModifier = 1.0f;
  s.startLifetime = 2.0f;
  s.startSize = 0.5f;
  s.sizeEndScale = 3.0f;
  s.startColor = s.startColor2 = Color{1, 0, 0, 1};
  s.colorEndTint = Color{1, 1, 1, 0};
  s.shapeRadius = 0.0f;
  s.simulationSpace = ParticleSpace::World;
  ParticleSystem* ps = Emitter(s);
  Run(1.0f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Free fall over 1 s is 4.905 m; the tolerance leaves room for stepping the motion frame by
  // frame, which can be off by about 0.08 m.
  EXPECT_NEAR(ps->WorldPosition(p).y, -0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(ps->SizeOf(p), 0.5f * 2.0f, 0.02f) << "half way from 1x to 3x";
  // Age 1 s of 2 s is half way, so alpha goes from 1 towards 0 and reads 0.5, while red is tinted
  // by 1 throughout and stays 1.
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.02f);
  EXPECT_NEAR(ps->ColorOf(p).r, 1.0f, 1e-4f);
}

TEST_F(Particles, WorldParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    ParticleSettings s;
    s.bursts = {{0.0f, 1}};
    s.rateOverTime = 0.0f;
    s.startSpeed = 0.0f;
    s.shapeRadius = 0.0f;
    s.startLifetime = 5.0f;
    s.simulationSpace = space;
    ParticleSystem* ps = Emitter(s);
    // The particle was already born at the origin inside Emitter, so this moves the emitter away
    // from a live particle.
    ps->transform().setPosition({10, 0, 0});
    Run(kDt);
    const Vector3 at = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(at.x, space == ParticleSpace::World ? 0.0f : 10.0f, 1e-4f);
  }
}

TEST_F(Particles, EmittersDrawFromTheirOwnGeneratorSeededByTheRun) {
  struct Outcome {
    std::vector<float> xs;  // where the particles were born
    uint32_t gameDraw;      // the game's next draw after the emission
  };
  auto emit = [&](uint64_t seed) {
    // Reset comes before the seed, and the seed before the emitter, so that both runs start alike
    // except for `seed`.
    Engine::Reset();
    Random::InitState(seed);
    ParticleSettings s;
    s.bursts = {{0.0f, 8}};
    s.rateOverTime = 0.0f;
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 1.0f;
    ParticleSystem* ps = Emitter(s);
    Outcome o;
    // The burst at 0 exists without a frame, so these are birth positions untouched by movement.
    for (const Particle& p : ps->particles()) o.xs.push_back(p.position.x);
    o.gameDraw = Random::NextUInt();
    return o;
  };
  Random::InitState(7);
  const uint32_t withoutParticles = Random::NextUInt();
  const Outcome a = emit(7);
  // Had the 8 births drawn from Random, this draw would come later in the sequence for seed 7 and
  // differ.
  EXPECT_EQ(a.gameDraw, withoutParticles) << "emitting changed nothing in the game's draws";
  EXPECT_NE(a.xs, emit(8).xs) << "another seed, other particles";
}

TEST_F(Particles, TheStageRunsHeadlessOnGameTime) {
  ParticleSettings s;
  s.loop = true;
  s.rateOverTime = 64.0f;
  ParticleSystem* ps = Emitter(s);
  Time::setTimeScale(0.0f);
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0) << "paused games freeze their effects";
  Time::setTimeScale(1.0f);
  Run(0.5f);
  // 64 per second over 0.5 s gives 32; one either way allows for where the first emission falls.
  EXPECT_NEAR(ps->particleCount(), 32, 1);
  EXPECT_EQ(ParticleSystem::All().size(), 1u);
}

}  // namespace
}  // namespace engine
