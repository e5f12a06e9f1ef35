/*
 * Sells charges of one attack, for coins or for a reward video, and both ways end in
 * RewardRecived. SetUp must come first, as it supplies the price, quantity, type and button the
 * rest works with. The coin path pays and grants in one call, while the video path only asks for
 * an ad, and the grant is a separate call with false.
 */
#include "game/ui/BuyAttack.h"

#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/Saturating.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/ui/NotifyButton.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void Notify(const char* message) {
  GameManager::Instance()->popUpTxt = message;
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return;
  // The pop-up takes its text as it opens, and the "not enough coins" note stands nearly still
  // behind the slowed shop: open it afresh, or a purchase by video would read as refused.
  if (AllMenus* note = menus::Find(ui->specialMenus, "NotificationPopUp"))
    if (engine::GameObject* shown = note->menu.get()) shown->SetActive(false);
  ui->SpecialMenus("NotificationPopUp");
}

}  // namespace

void BuyAttack::SetUp(int quantity, int price, AttackType type, NotifyButton* button) {
  attackQuantity = quantity;
  attackCoins = price;
  _currentAttackType = type;
  _notifyButton = button;
  const bool fire = type == AttackType::fireballAttack;
  if (fireAttackImage) fireAttackImage->SetActive(fire);
  if (bombAttackImage) bombAttackImage->SetActive(!fire);
}

void BuyAttack::BuyWithCoins() {
  // Having exactly the price is enough. A refusal leaves the shop open and time slowed.
  if (UserPrefs::totalCoins < attackCoins) {
    Notify(kNotEnoughCoins);
    return;
  }
  GameManager::Instance()->SubtractCoins(attackCoins);
  RewardRecived(true);
}

void BuyAttack::BuyOnWatchVideo() {
  // Set before the ad is requested, because the reward is later dispatched by this value.
  Variables::rewardType = RewardType::BUY_ATTACK;
  if (AdRequests* ads = AdsLink::Get()) ads->ShowRewardedAd();
}

void BuyAttack::RewardRecived(bool isBuyWithCoins) {
  // Overwrites the quantity from SetUp, which stays at 2 until SetUp runs again.
  if (!isBuyWithCoins) attackQuantity = kVideoQuantity;
  if (_currentAttackType == AttackType::fireballAttack)
    UserPrefs::fireballAttack = SaturatingAdd(UserPrefs::fireballAttack, attackQuantity);
  else if (_currentAttackType == AttackType::projectileAttack)
    UserPrefs::projectileAttack = SaturatingAdd(UserPrefs::projectileAttack, attackQuantity);
  // Saved after the addition, so that the new count is what gets stored.
  UserPrefs::Save();
  if (NotifyButton* b = _notifyButton.get()) b->SetFireBallNotification();
  // This path hides the shop itself without going through closeMenu, so it has to restore normal
  // time too.
  engine::Time::setTimeScale(1.0f);
  gameObject().SetActive(false);
  if (EventHandler* hub = EventHandler::Instance.get()) hub->ShowCoins();
  Notify(kBought);
}

void BuyAttack::closeMenu() {
  // Comes before the lookup, so time recovers even when there is no UIManager.
  engine::Time::setTimeScale(1.0f);
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
}

}  // namespace game
