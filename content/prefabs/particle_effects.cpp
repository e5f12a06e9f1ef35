/*
 * Builds emitter settings for the game's particle effects and attaches emitters that use them.
 * Each preset is a function that returns a fresh ParticleSettings by value, so a caller may alter
 * its copy without touching later effects. Presets that fire at once start from OneBurst and
 * override what differs; those that stream particles start from default settings and give a rate.
 * Add then puts a ParticleSystem on an object and hands it the chosen settings. Fields a preset
 * leaves out keep the ParticleSettings defaults, so changing a default shifts several effects
 * together.
 */
#include "content/prefabs/particle_effects.h"

namespace content::particles {
namespace {

using engine::Color;
using engine::EmitterShape;
using engine::ParticleSettings;
using engine::ParticleSpace;

Color Rgba(uint32_t hex, float a = 1.0f) { return Color::Hex(hex, a); }

// Everything is emitted at time zero and the continuous rate is zeroed, so `count` is the whole
// output. `duration` is the emitter's running time, not how long particles show; that comes from
// startLifetime, which each caller sets. World space leaves emitted particles behind when the
// emitter moves.
ParticleSettings OneBurst(float duration, int count) {
  ParticleSettings s;
  s.duration = duration;
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, count}};
  s.simulationSpace = ParticleSpace::World;
  return s;
}

}  // namespace

ParticleSettings BloodSpray() {
  ParticleSettings s = OneBurst(0.2f, 60);
  s.shape = EmitterShape::Cone;
  s.coneAngle = 55.0f;
  s.shapeRadius = 0.3f;
  s.startSpeed = {2.5f, 6.0f};
  s.startLifetime = {0.5f, 1.1f};
  s.startSize = {0.12f, 0.32f};
  s.startColor = Rgba(0xd50000);
  s.startColor2 = Rgba(0x7f0000);
  s.gravityModifier = 1.2f;
  s.colorEndTint = {0.6f, 0.6f, 0.6f, 0.3f};
  return s;
}

ParticleSettings BloodPool() {
  ParticleSettings s = OneBurst(0.2f, 14);
  s.shape = EmitterShape::Circle;
  s.shapeRadius = 0.7f;
  // The slow start keeps the splat together: at 0.3 for the longest life of 2.0, a particle drifts
  // about 0.6 from where it appeared.
  s.startSpeed = {0.05f, 0.3f};
  s.startLifetime = {1.6f, 2.0f};
  s.startSize = {0.6f, 1.1f};
  s.startColor = Rgba(0x8e0000, 0.9f);
  s.startColor2 = Rgba(0x5d0000, 0.9f);
  s.sizeEndScale = 1.4f;
  s.colorEndTint = {1.0f, 1.0f, 1.0f, 0.0f};
  return s;
}

ParticleSettings Flames() {
  ParticleSettings s;
  s.duration = 1.5f;
  s.rateOverTime = 160.0f;
  // One run emits about 160 x 1.5 = 240 particles, so the cap of 300 leaves room for all of them;
  // raise it along with the rate or duration.
  s.maxParticles = 300;
  s.shape = EmitterShape::Cone;
  s.coneAngle = 20.0f;
  s.shapeRadius = 1.3f;
  s.startSpeed = {2.0f, 4.5f};
  s.startLifetime = {0.4f, 0.8f};
  s.startSize = {0.7f, 1.3f};
  s.startColor = Rgba(0xffd600);
  s.startColor2 = Rgba(0xff6d00);
  s.colorStartTint = {1.0f, 1.0f, 1.0f, 0.95f};
  s.colorEndTint = {0.9f, 0.25f, 0.1f, 0.0f};
  s.sizeEndScale = 0.3f;
  s.simulationSpace = ParticleSpace::World;
  return s;
}

ParticleSettings Embers() {
  ParticleSettings s;
  s.duration = 1.5f;
  s.rateOverTime = 40.0f;
  s.shape = EmitterShape::Cone;
  s.coneAngle = 35.0f;
  s.shapeRadius = 1.0f;
  s.startSpeed = {3.0f, 6.0f};
  s.startLifetime = {0.6f, 1.0f};
  s.startSize = {0.08f, 0.16f};
  s.startColor = Rgba(0xffff8d);
  s.startColor2 = Rgba(0xffab40);
  // Negative gravity pulls the sparks upward, so they keep rising after their launch speed.
  s.gravityModifier = -0.2f;
  s.simulationSpace = ParticleSpace::World;
  return s;
}

ParticleSettings LaunchRing() {
  ParticleSettings s = OneBurst(0.3f, 48);
  s.shape = EmitterShape::Circle;
  s.shapeRadius = 0.4f;
  s.startSpeed = {4.0f, 5.0f};
  s.startLifetime = {0.4f, 0.55f};
  s.startSize = {0.3f, 0.45f};
  s.startColor = Rgba(0x80deea, 0.9f);
  s.startColor2 = Rgba(0xe0f7fa, 0.9f);
  // Without drag the fastest particle would travel 5.0 x 0.55 = 2.75 outward; drag holds the ring
  // tighter than that.
  s.drag = 2.0f;
  return s;
}

ParticleSettings MuzzleFlash() {
  ParticleSettings s = OneBurst(0.1f, 18);
  s.shape = EmitterShape::Sphere;
  s.shapeRadius = 0.1f;
  s.startSpeed = {1.0f, 3.0f};
  s.startLifetime = {0.08f, 0.18f};
  s.startSize = {0.2f, 0.45f};
  s.startColor = Rgba(0xfff59d);
  s.startColor2 = Rgba(0xffca28);
  s.sizeEndScale = 0.4f;
  return s;
}

ParticleSettings ShellCasing() {
  ParticleSettings s = OneBurst(0.1f, 1);
  s.shape = EmitterShape::Cone;
  s.coneAngle = 15.0f;
  // A zero radius starts the single casing exactly at the emitter's origin, with only the cone
  // varying its direction.
  s.shapeRadius = 0.0f;
  s.startSpeed = {1.5f, 2.0f};
  s.startLifetime = 0.8f;
  s.startSize = 0.08f;
  s.startColor = s.startColor2 = Rgba(0xc62828);
  s.gravityModifier = 1.0f;
  s.colorEndTint = {1.0f, 1.0f, 1.0f, 1.0f};
  return s;
}

ParticleSettings Impact() {
  ParticleSettings s = OneBurst(0.2f, 50);
  s.shape = EmitterShape::Sphere;
  s.shapeRadius = 0.3f;
  s.startSpeed = {3.0f, 7.0f};
  s.startLifetime = {0.25f, 0.5f};
  s.startSize = {0.25f, 0.5f};
  s.startColor = Rgba(0xffab00);
  s.startColor2 = Rgba(0xff3d00);
  s.gravityModifier = 0.4f;
  s.drag = 1.5f;
  return s;
}

ParticleSettings Trail() {
  ParticleSettings s;
  s.loop = true;
  s.duration = 1.0f;
  // With lives of at most 0.4, about 70 x 0.4 = 28 particles exist at once, which sets how dense
  // the trail looks.
  s.rateOverTime = 70.0f;
  s.shape = EmitterShape::Sphere;
  s.shapeRadius = 0.1f;
  s.startSpeed = {0.0f, 0.3f};
  s.startLifetime = {0.25f, 0.4f};
  s.startSize = {0.25f, 0.35f};
  s.startColor = Rgba(0x40c4ff, 0.8f);
  s.startColor2 = Rgba(0xb3e5fc, 0.8f);
  s.sizeEndScale = 0.1f;
  s.simulationSpace = ParticleSpace::World;
  return s;
}

ParticleSettings WaterSplash() {
  ParticleSettings s;
  s.loop = true;
  s.duration = 1.0f;
  s.rateOverTime = 70.0f;
  s.bursts = {{0.0f, 30}};
  s.shape = EmitterShape::Circle;
  s.shapeRadius = 1.4f;
  s.startSpeed = {1.5f, 3.2f};
  s.startLifetime = {0.5f, 0.9f};
  s.startSize = {0.3f, 0.55f};
  s.startColor = Rgba(0xffffff, 0.85f);
  s.startColor2 = Rgba(0xb3e5fc, 0.85f);
  s.gravityModifier = 0.9f;
  s.simulationSpace = ParticleSpace::World;
  return s;
}

ParticleSettings Wake() {
  ParticleSettings s;
  s.loop = true;
  s.duration = 1.0f;
  s.rateOverTime = 35.0f;
  s.shape = EmitterShape::Circle;
  s.shapeRadius = 0.5f;
  s.startSpeed = {0.2f, 0.6f};
  s.startLifetime = {0.9f, 1.4f};
  s.startSize = {0.35f, 0.55f};
  s.startColor = Rgba(0xffffff, 0.65f);
  s.startColor2 = Rgba(0xe1f5fe, 0.65f);
  // Foam spreads as it ages: a particle born at 0.55 ends at about 0.55 x 2.2 = 1.21.
  s.sizeEndScale = 2.2f;
  s.simulationSpace = ParticleSpace::World;
  return s;
}

ParticleSettings GrowPower() {
  ParticleSettings s = OneBurst(1.0f, 40);
  // Restores a steady stream on top of the burst, since OneBurst zeroed the rate: 40 at once plus
  // about 30 over the one second.
  s.rateOverTime = 30.0f;
  s.shape = EmitterShape::Sphere;
  s.shapeRadius = 1.2f;
  s.startSpeed = {0.5f, 1.5f};
  s.startLifetime = {0.6f, 1.0f};
  s.startSize = {0.15f, 0.3f};
  s.startColor = Rgba(0xffd740);
  s.startColor2 = Rgba(0xffff8d);
  s.gravityModifier = -0.15f;
  // Replaces OneBurst's world space so the sparkles move along with the object that carries the
  // emitter.
  s.simulationSpace = ParticleSpace::Local;
  return s;
}

ParticleSettings HitSparks() {
  ParticleSettings s = OneBurst(0.2f, 24);
  s.shape = EmitterShape::Sphere;
  s.shapeRadius = 0.2f;
  s.startSpeed = {2.0f, 4.0f};
  s.startLifetime = {0.25f, 0.45f};
  s.startSize = {0.12f, 0.25f};
  s.startColor = Rgba(0xff1744);
  s.startColor2 = Rgba(0xff9100);
  s.gravityModifier = 0.5f;
  return s;
}

ParticleSettings Healing() {
  ParticleSettings s;
  s.duration = 1.0f;
  s.rateOverTime = 35.0f;
  s.bursts = {{0.0f, 12}};
  s.shape = EmitterShape::Cone;
  s.coneAngle = 30.0f;
  s.shapeRadius = 0.9f;
  s.startSpeed = {0.8f, 1.6f};
  s.startLifetime = {0.6f, 1.0f};
  s.startSize = {0.18f, 0.3f};
  s.startColor = Rgba(0x69f0ae);
  s.startColor2 = Rgba(0xb9f6ca);
  // Local space keeps the motes around the carrier while it moves.
  s.simulationSpace = ParticleSpace::Local;
  return s;
}

ParticleSettings FootPrint() {
  ParticleSettings s = OneBurst(0.05f, 1);
  s.playOnAwake = true;
  s.shape = EmitterShape::Circle;
  s.shapeRadius = 0.01f;
  s.startSpeed = 0.0f;
  // The print lasts far longer than the 0.05 emission time, so the emitter's object has to live at
  // least 2.5 for the fade to finish.
  s.startLifetime = 2.5f;
  s.startSize = 0.28f;
  s.startColor = Rgba(0x8d6e4a, 0.6f);
  s.startColor2 = Rgba(0x7a5c3c, 0.6f);
  s.colorStartTint = Color::White();
  s.colorEndTint = {1.0f, 1.0f, 1.0f, 0.0f};
  return s;
}

// `go` must not be null. Every call adds another emitter, and repeating a child name makes a
// second child instead of reusing the first.
engine::ParticleSystem* Add(engine::GameObject* go, const engine::ParticleSettings& settings, const char* child) {
  engine::GameObject* host = go;
  // Only a null pointer selects `go` itself; an empty string still creates a child.
  if (child) {
    host = engine::GameObject::Create(child);
    // Passing false keeps the child's local transform, so it sits at the parent's origin and
    // follows it.
    host->transform().SetParent(&go->transform(), false);
    host->setLayer(go->layer());
  }
  auto* ps = host->AddComponent<engine::ParticleSystem>();
  ps->main = settings;
  return ps;
}

}  // namespace content::particles
