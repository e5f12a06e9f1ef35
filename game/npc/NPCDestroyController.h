// On every prey NPC: whether a crocodile has grabbed it, its death animation, and the removal
// of its body a fixed time after its eat animation began. The countdown only runs while the
// component is enabled, so an NPC frozen out of the activation range keeps its body.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class NPCDestroyController : public engine::Component {
 public:
  bool ParentNull = false;             // the removal countdown runs (set by the eat animation)
  float timer = 2.5f;                  // seconds of enabled time left before the body goes
  bool isGrabbed = false;              // a crocodile holds this NPC
  bool isAlreadyPlayerTarget = false;  // carries a target marker
  float playerEatAngle = 0.0f;         // degrees of yaw at which the NPC lies in the jaws
  engine::Prefab ragdollObject;        // replaces the NPC when a special attack kills it
  engine::Ref<engine::Animator> _animator;

  bool IsGrabbed() const { return isGrabbed; }
  // Stores the value and starts the death animation, whatever the value.
  void IsGrabbed(bool value);

  void Awake() override;
  void Update() override;
};

}  // namespace game
