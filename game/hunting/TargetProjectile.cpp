/*
 * Steers by recomputing, each frame, a line from the projectile to the target's current position
 * plus offset and bending it by two angles drawn once in Start. Update ends in one of three ways:
 * the target is gone or already grabbed, the target is within this frame's reach, or the
 * projectile moves one step. Both endings unparent the Detached children before destroying the
 * object, but only Hit plays the effect and tells the hub.
 */
#include "game/hunting/TargetProjectile.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/fx/ParticleEffect.h"
#include "game/hunting/EventHandler.h"
#include "game/npc/NPCDestroyController.h"

namespace game {

// Tilts about the horizontal axis square to the line of flight first, then turns the result about
// the vertical. Rotations keep length, so the caller can still read the distance to the target
// from the result.
engine::Vector3 TargetProjectile::Deviated(const engine::Vector3& toTarget, float upDegrees, float sideDegrees) {
  engine::Vector3 d = toTarget;
  const engine::Vector3 axis = glm::cross(d, engine::math::kUp);
  // A line straight up or down, or of zero length, gives no cross product to normalise; the tilt
  // is then skipped and only the side turn applies.
  if (engine::math::SqrMagnitude(axis) > engine::math::kEpsilon)
    d = engine::math::AngleAxis(upDegrees, engine::math::Normalized(axis)) * d;
  return engine::math::AngleAxis(sideDegrees, engine::math::kUp) * d;
}

void TargetProjectile::Start() {
  if (flash) {
    engine::GameObject* fx =
        engine::Instantiate(flash, transform().position(), engine::math::LookRotation(transform().forward()));
    engine::Destroy(fx, ParticleEffect::DurationOf(*fx));
  }
  // Drawn once, so the bend stays constant and the path curves instead of jittering. At the
  // largest default turns on a level line, cos 25 × cos 30, about 0.78 of the speed, still goes
  // towards the target.
  randomUpAngle = engine::Random::Range(0.0f, upAngle);
  randomSideAngle = engine::Random::Range(-sideAngle, sideAngle);
}

void TargetProjectile::UpdateTarget(engine::Transform* newTarget, const engine::Vector3& offset) {
  target = newTarget;
  targetOffset = offset;
}

namespace {

// Prey a crocodile has grabbed is eaten: that bite counts the kill, so the shot's would be a
// second one, on the body in the jaws.
bool Eaten(const engine::Transform& t) {
  const auto* npc = t.GetComponent<NPCDestroyController>();
  return npc && npc->isGrabbed;
}

}  // namespace

void TargetProjectile::Update() {
  engine::Transform* t = target.get();
  if (!t || Eaten(*t)) {
    ReleaseDetached();
    engine::Destroy(&gameObject());
    return;
  }
  const engine::Vector3 dir =
      Deviated(t->position() + targetOffset - transform().position(), randomUpAngle, randomSideAngle);
  const float step = speed * engine::Time::deltaTime();
  // Arrival is tested before moving so that a step cannot overshoot: at 25 m/s and a 0.02 s frame,
  // anything within 0.5 m counts as a hit. It also keeps a zero-length direction away from the
  // normalisation below.
  if (engine::math::Magnitude(dir) <= step) {
    Hit();
    return;
  }
  const engine::Vector3 heading = engine::math::Normalized(dir);
  transform().setPosition(transform().position() + heading * step);
  transform().setRotation(engine::math::LookRotation(heading));
}

// Dereferences the target unchecked, so it may only be called after Update has found it alive in
// the same frame.
void TargetProjectile::Hit() {
  if (hit) {
    const engine::Quaternion rotation = LocalRotation ? engine::math::kIdentity : transform().rotation();
    engine::GameObject* fx = engine::Instantiate(hit, target->position() + targetOffset, rotation);
    engine::Destroy(fx, ParticleEffect::DurationOf(*fx));
  }
  ReleaseDetached();
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(SoundState::ProjectileAttack);
  if (EventHandler* hub = EventHandler::Instance.get()) hub->activateEnemyRagdoll(false);
  engine::Destroy(&gameObject());
}

void TargetProjectile::ReleaseDetached() {
  for (const auto& d : Detached)
    if (d) d->transform().SetParent(nullptr, true);
}

}  // namespace game
