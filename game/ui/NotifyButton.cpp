#include "game/ui/NotifyButton.h"

#include <string>

#include "game/core/UserPrefs.h"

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
  const bool empty = charges <= 0;
  if (AddButton) AddButton->setEnabled(empty);
  if (NotifyText) {
    NotifyText->gameObject().SetActive(!empty);
    if (!empty) NotifyText->text = std::to_string(charges);
  }
}

}  // namespace game
