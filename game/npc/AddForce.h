// The launch of a ragdoll: on its first frame the body that replaces an NPC killed by a special
// attack is thrown up and to world left. On the ragdoll template's root.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"

namespace game {

class AddForce : public engine::Component {
 public:
  static constexpr float kUpImpulse = 70.0f;    // newton-seconds
  static constexpr float kSideImpulse = 50.0f;  // newton-seconds, towards world left (-X)

  engine::Ref<engine::Rigidbody> rig;

  void Start() override { AddUpForceRagdoll(); }
  void AddUpForceRagdoll();
};

}  // namespace game
