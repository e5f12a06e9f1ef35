// One homing projectile of the projectile attack: it flies at `speed` towards its target along
// a direction turned by two random angles drawn at start, so the four of one attack curve in on
// different paths; on arrival it plays its hit effect and has the hub resolve the kill. Made by
// the hub at the player; removes itself on a hit or when its target is gone.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class TargetProjectile : public engine::Behaviour {
 public:
  float speed = 25.0f;                                    // metres/second
  engine::Prefab hit;                                     // hit effect
  engine::Prefab flash;                                   // muzzle flash
  std::vector<engine::Ref<engine::GameObject>> Detached;  // children released when it ends
  bool LocalRotation = false;                             // the hit effect spawns unrotated
  engine::Ref<engine::Transform> target;
  engine::Vector3 targetOffset{0.0f};
  float sideAngle = 30.0f;  // degrees, the largest random turn about the vertical
  float upAngle = 25.0f;    // degrees, the largest random upward turn
  float randomSideAngle = 0.0f;
  float randomUpAngle = 0.0f;

  void Start() override;
  void Update() override;

  void UpdateTarget(engine::Transform* newTarget, const engine::Vector3& offset);

  // The flight direction towards `toTarget` after the two turns; as long as `toTarget`.
  static engine::Vector3 Deviated(const engine::Vector3& toTarget, float upDegrees, float sideDegrees);

 private:
  void Hit();
  void ReleaseDetached();
};

}  // namespace game
