// A special-attack pickup lying in the level: touched by the collector (the player), it adds
// one charge of its attack to the profile, flashes the collector, refreshes the HUD's attack
// button and disappears for good. During the tutorial it shows its pointer arrow.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "game/core/Constants.h"

namespace game {

class powerCollections : public engine::Component {
 public:
  using AttackType = Constants::AttackType;

  std::string _tagToCompare = "Player";
  AttackType _attackType = AttackType::selectAttack;
  engine::Ref<engine::GameObject> arrowObj;  // pointer arrow, shown during the tutorial
  engine::Ref<engine::GameObject> map;       // its minimap marker, if any

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Collect(engine::GameObject& collector);
};

}  // namespace game
