// The trigger in front of a swimmer ashore: the crocodile stepping in makes the swimmer turn back
// to its previous route point. The crocodile's body capsule is kept out (contacts ignored).
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class StartSwimming;

class SwimChangePathTriggerCollider : public engine::Component {
 public:
  engine::Ref<StartSwimming> obj;
  engine::Ref<engine::CharacterController> _playerCharacterController;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
