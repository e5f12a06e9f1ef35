// The hunter's trigger sphere, in a child of the hunter: while the hunter is in the water, the
// crocodile coming in starts the firing and leaving stops it. The crocodile's body capsule is
// kept out of the trigger (its contacts are ignored); its other colliders tagged "Player" count.
// The hunter switches the detector off when it lands.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class HunterAI;

class HunterPlayerDetector : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<HunterAI> _hunterAI;
  engine::Ref<engine::CharacterController> _playerCharacterController;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
