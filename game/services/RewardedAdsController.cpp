/*
 * Pays out a reward after the video has been watched. The asking screen writes
 * Variables::rewardType before it requests the ad, and Reward reads the value only when the payout
 * arrives, so the last value written decides who receives it. A receiver that does not exist at
 * that moment is skipped without an error.
 */
#include "game/services/RewardedAdsController.h"

#include <string>

#include "engine/core/log.h"
#include "game/core/Variables.h"
#include "game/ui/BuyAttack.h"
#include "game/ui/PlayerSelectionMenuManager.h"
#include "game/ui/StoreListener.h"
#include "game/ui/UIManager.h"

namespace game {

void RewardedAdsController::Awake() {
  gameObject().DontDestroyOnLoad();
  // Set only while empty, so a copy that wakes later does not take over the reference.
  if (!Instance) Instance = engine::Ref<RewardedAdsController>(this);
}

void RewardedAdsController::Reward() {
  const RewardType kind = Variables::rewardType;
  engine::Log::Info("Texture Unlocked outside : " + std::string(ToString(kind)));
  StoreListener* store = StoreListener::Instance.get();
  switch (kind) {
    case RewardType::UNLOCK_TEXTURE:
      if (PlayerSelectionMenuManager* screen = PlayerSelectionMenuManager::Instance.get()) screen->TextureUnlockReward();
      break;
    case RewardType::BUY_ATTACK: {
      UIManager* ui = UIManager::Instance.get();
      engine::GameObject* shop = ui ? ui->GetActiveSubMenu("AttackBuyMenu") : nullptr;
      // The false marks a grant paid by video, which makes BuyAttack replace the quantity on offer
      // with kVideoQuantity.
      if (BuyAttack* buy = shop ? shop->GetComponent<BuyAttack>() : nullptr) buy->RewardRecived(false);
      break;
    }
    case RewardType::GET_COIN_Pack0:
      if (store) store->GiveCoinsReward_200();
      break;
    case RewardType::GET_COIN_Pack1:
      if (store) store->GiveCoinsReward_500();
      break;
    case RewardType::GET_COIN_Pack2:
      if (store) store->GiveCoinsReward_1000();
      break;
    case RewardType::GET_COIN_Pack3:
      if (store) store->GiveCoinsReward_2000();
      break;
    default:
      break;  // never requested by a screen
  }
}

}  // namespace game
