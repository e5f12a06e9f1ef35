// A special-attack button of the HUD: shows the attack's charges from the profile, or the add
// image when there are none. Refreshed when it starts, when the HUD spends a charge and after
// charges are bought.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/Constants.h"

namespace game {

class NotifyButton : public engine::Component {
 public:
  using AttackType = Constants::AttackType;

  AttackType _currentAttackType = AttackType::fireballAttack;
  engine::Ref<engine::Text> NotifyText;  // the charge counter
  engine::Ref<engine::Image> AddButton;  // shown when there are no charges

  static constexpr int kShopQuantity = 5;
  static constexpr int kShopPrice = 1000;           // coins
  static constexpr float kShopTimeScale = 0.0000001f;  // the level practically stops behind the shop

  void Start() override;
  void SetFireBallNotification();
  // The add image: opens "AttackBuyMenu" for this button's attack, while there are no charges.
  void AddFireBallAttack();

  // The profile's charges of an attack; 0 for any other type.
  static int ChargesOf(AttackType type);
};

}  // namespace game
