// What the NPCs' front triggers share: the crocodile's body capsule is kept out of such a
// trigger once it steps in (physics ignores the pair from then on); the crocodile's other
// colliders are left to the NPC's other components.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace game::front_trigger {

inline engine::Ref<engine::CharacterController> PlayerCapsule() {
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  return player ? player->GetComponent<engine::CharacterController>() : nullptr;
}

// True when `other` was the crocodile's capsule (now ignored by the trigger on `trigger`'s object).
inline bool KeepCapsuleOut(engine::Component& trigger, engine::Collider& other,
                           const engine::Ref<engine::CharacterController>& capsule) {
  if (&other != capsule.get()) return false;
  if (auto* own = trigger.GetComponent<engine::Collider>()) engine::Physics::IgnoreCollision(&other, own);
  return true;
}

}  // namespace game::front_trigger
