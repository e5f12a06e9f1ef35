// The store, on the root of the special menu "Shop": four coin packs paid for by reward videos.
// Pack 0 pays 200 coins for every video; packs 1 to 3 pay 500, 1,000 and 2,000 coins on every
// second, third and fourth video, counting in the profile. The coins arrive 1 s after the reward,
// with flying coins from the pressed button and a notification; closing the store within that
// second pays at once rather than losing them. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/RewardType.h"

namespace game {

class MovableTextEffect;

class StoreListener : public engine::Behaviour {
 public:
  static inline engine::Ref<StoreListener> Instance;
  static constexpr float kPaymentDelay = 1.0f;  // seconds of game time

  std::vector<engine::Ref<engine::Text>> videoCounterTexts;  // packs 1, 2 and 3
  engine::Ref<engine::Text> coinText;                        // the store's coin total
  engine::Ref<MovableTextEffect> effet;                      // the flying coins
  engine::Ref<engine::RectTransform> pressedButton;          // where the coins start; set by PlayCoinAd

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void PlayCoinAd(engine::GameObject* sender);
  // "CoinsPack1" 4, "CoinsPack2" 5, "CoinsPack3" 6; any other name (or none) the 200-coin pack.
  static RewardType GetRewardType(std::string_view adType);

  void GiveCoinsReward_200();
  void GiveCoinsReward_500();
  void GiveCoinsReward_1000();
  void GiveCoinsReward_2000();
  void BackButtonClick();

 private:
  void CountVideo(int& counter, int videosPerPack, int coins, const char* message, int textIndex);
  void Pay(int coins, const char* message);
  engine::Coroutine Payment(int coins, std::string message);
  void Credit(int coins);
  void ShowCounters();
  int pendingCoins_ = 0;  // paid for by a watched video, not yet added
};

}  // namespace game
