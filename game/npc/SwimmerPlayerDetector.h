// The swimmer's trigger: once the swimmer is ashore, the crocodile coming in makes it run and
// scream, and leaving lets it walk again. The crocodile's body capsule is kept out (its contacts
// with the trigger are ignored); its other colliders tagged "Player" count.
#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/string_hash.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class StartSwimming;

class SwimmerPlayerDetector : public engine::Component {
 public:
  static constexpr int Walk1 = engine::StringToHash("Walk");
  static constexpr int Run = engine::StringToHash("Run");
  static constexpr float kRunSpeed = 3.5f;   // metres/second
  static constexpr float kWalkSpeed = 1.2f;  // metres/second

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::CharacterController> _playerCharacterController;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<StartSwimming> swimmer_;  // the parent's, taken at the first frame
};

}  // namespace game
