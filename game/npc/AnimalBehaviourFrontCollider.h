// The trigger in front of animals: the crocodile's body capsule stepping in is kept out of it
// from then on; contacts of the crocodile's other colliders are left to the NPC's other parts.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class AnimalBehaviour;

class AnimalBehaviourFrontCollider : public engine::Component {
 public:
  engine::Ref<AnimalBehaviour> obj;
  engine::Ref<engine::CharacterController> _playerCharacterController;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
