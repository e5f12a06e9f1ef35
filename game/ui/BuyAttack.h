// The attack shop, on the root of the sub-menu "AttackBuyMenu": charges of one special attack for
// coins, or 2 for a reward video. Opened by an attack button's add image, which sets it up and
// slows the level almost to a stop; buying or closing gives normal time back.
#pragma once

#include "engine/core/engine.h"
#include "game/core/Constants.h"

namespace game {

class NotifyButton;

class BuyAttack : public engine::Component {
 public:
  using AttackType = Constants::AttackType;
  static constexpr int kVideoQuantity = 2;
  static constexpr const char* kNotEnoughCoins = "Sorry, You Don't Have Enough Coins To Buy It";
  static constexpr const char* kBought = "Congratulations! You Got This Attack Successfully";

  engine::Ref<engine::GameObject> fireAttackImage, bombAttackImage;
  int attackQuantity = 0;
  int attackCoins = 0;  // price
  AttackType _currentAttackType = AttackType::fireballAttack;
  engine::Ref<NotifyButton> _notifyButton;

  void SetUp(int quantity, int price, AttackType type, NotifyButton* button);
  void BuyWithCoins();
  void BuyOnWatchVideo();
  void RewardRecived(bool isBuyWithCoins);
  void closeMenu();
};

}  // namespace game
