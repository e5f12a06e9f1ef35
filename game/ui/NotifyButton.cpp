/*
 * Switches a HUD button between a charge count and an add image, according to the profile's
 * charges for its attack. The add image opens the shop sub-menu, and the button hands itself to
 * the shop's BuyAttack along with the quantity and price.
 */
#include "game/ui/NotifyButton.h"

#include <string>

#include "engine/core/time.h"
#include "game/core/UserPrefs.h"
#include "game/ui/BuyAttack.h"
#include "game/ui/UIManager.h"

namespace game {

void NotifyButton::Start() { SetFireBallNotification(); }

int NotifyButton::ChargesOf(AttackType type) {
  switch (type) {
    case AttackType::fireballAttack: return UserPrefs::fireballAttack;
    case AttackType::projectileAttack: return UserPrefs::projectileAttack;
    default: return 0;
  }
}

void NotifyButton::SetFireBallNotification() {
  const int charges = ChargesOf(_currentAttackType);
  // A negative stored count is treated like zero, so it is not shown as a number.
  const bool empty = charges <= 0;
  if (AddButton) {
    AddButton->setEnabled(empty);
    // Its "+" and its button go with it: left on, they covered the charge count and took its taps.
    AddButton->gameObject().SetActive(empty);
  }
  if (NotifyText) {
    NotifyText->gameObject().SetActive(!empty);
    if (!empty) NotifyText->text = std::to_string(charges);
  }
}

void NotifyButton::AddFireBallAttack() {
  if (!AddButton || !AddButton->enabled()) return;
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return;
  ui->SubMenu("AttackBuyMenu");
  if (engine::GameObject* shop = ui->GetActiveSubMenu("AttackBuyMenu"))
    if (BuyAttack* buy = shop->GetComponent<BuyAttack>()) buy->SetUp(kShopQuantity, kShopPrice, _currentAttackType, this);
  // Reached only past the checks above: a press refused there leaves game time at its pace.
  engine::Time::setTimeScale(kShopTimeScale);
}

}  // namespace game
