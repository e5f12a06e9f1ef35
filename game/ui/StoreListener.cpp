/*
 * Turns watched reward videos into coins, for one pack at once and for the others after a set
 * number of videos. PlayCoinAd notes the pressed button and the reward type and asks for the ad;
 * the GiveCoinsReward methods count the video or go straight to Pay, which starts the flying coins
 * and the Payment coroutine. pendingCoins_ holds the sum between Pay and Credit, which lets
 * OnDisable settle it when the coroutine is cut short.
 */
#include "game/ui/StoreListener.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/Saturating.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/MovableTextEffect.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

struct Pack {
  // Videos per payment, the paying one included.
  int videos;
  int coins;
  const char* message;
};
constexpr Pack kPack0{1, 200, "Congratulations! You successfully Got 200 Coins"};
constexpr Pack kPack1{2, 500, "Congratulations! You successfully Got 500 Coins"};
constexpr Pack kPack2{3, 1000, "Congratulations! You successfully Got 1,000 Coins"};
constexpr Pack kPack3{4, 2000, "Congratulations! You successfully Got 2,000 Coins"};

}  // namespace

void StoreListener::Awake() { Instance = engine::Ref<StoreListener>(this); }

void StoreListener::OnEnable() {
  ShowCounters();
  if (coinText) coinText->text = std::to_string(UserPrefs::totalCoins);
}

RewardType StoreListener::GetRewardType(std::string_view adType) {
  if (adType == "CoinsPack1") return RewardType::GET_COIN_Pack1;
  if (adType == "CoinsPack2") return RewardType::GET_COIN_Pack2;
  if (adType == "CoinsPack3") return RewardType::GET_COIN_Pack3;
  return RewardType::GET_COIN_Pack0;
}

void StoreListener::PlayCoinAd(engine::GameObject* sender) {
  pressedButton = sender ? sender->GetComponent<engine::RectTransform>() : nullptr;
  // Without a sender the name is empty, which GetRewardType maps to GET_COIN_Pack0.
  Variables::rewardType = GetRewardType(sender ? std::string_view(sender->name()) : std::string_view());
  if (AdRequests* ads = AdsLink::Get()) ads->ShowRewardedAd();
}

void StoreListener::GiveCoinsReward_200() {
  // Payment waits in game time, so a slowed or stopped clock would hold the coins back.
  engine::Time::setTimeScale(1.0f);
  Pay(kPack0.coins, kPack0.message);
}

void StoreListener::GiveCoinsReward_500() { CountVideo(UserPrefs::VideoPack1Counter, kPack1.videos, kPack1.coins, kPack1.message, 0); }
void StoreListener::GiveCoinsReward_1000() { CountVideo(UserPrefs::VideoPack2Counter, kPack2.videos, kPack2.coins, kPack2.message, 1); }
void StoreListener::GiveCoinsReward_2000() { CountVideo(UserPrefs::VideoPack3Counter, kPack3.videos, kPack3.coins, kPack3.message, 2); }

void StoreListener::CountVideo(int& counter, int videosPerPack, int coins, const char* message, int textIndex) {
  // A counter saved outside its pack (an older or edited profile) would otherwise never pay.
  counter = std::clamp(counter, 0, videosPerPack - 1);
  // The counter holds the videos already watched towards the pack. With 3 videos per pack it goes
  // 0, 1, 2, and the third video finds it at 2, pays and sets it back to 0.
  if (counter == videosPerPack - 1) {
    engine::Time::setTimeScale(1.0f);
    Pay(coins, message);
    counter = 0;
  } else {
    ++counter;
  }
  UserPrefs::Save();
  if (textIndex < static_cast<int>(videoCounterTexts.size()))
    if (engine::Text* t = videoCounterTexts[textIndex].get()) t->text = std::to_string(counter) + "/" + std::to_string(videosPerPack);
}

void StoreListener::Pay(int coins, const char* message) {
  if (MovableTextEffect* e = effet.get()) {
    const engine::Vector2 from = pressedButton ? pressedButton->ScreenRect().center() : engine::Vector2(0.0f);
    e->ShowCurrencyEffect(engine::Vector3(from, 0.0f), coins);
  }
  // Added up rather than set, because a second payment can start while the first still waits.
  pendingCoins_ += coins;
  StartCoroutine(Payment(coins, message));
}

engine::Coroutine StoreListener::Payment(int coins, std::string message) {
  co_await engine::WaitForSeconds(kPaymentDelay);
  GameManager::Instance()->popUpTxt = message;
  // Taken off before Credit and before the notification opens: should either lead to the store
  // being disabled, OnDisable finds just what is still unpaid and nothing is credited twice.
  pendingCoins_ -= coins;
  Credit(coins);
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("NotificationPopUp");
}

void StoreListener::Credit(int coins) {
  UserPrefs::totalCoins = SaturatingAdd(UserPrefs::totalCoins, coins);
  UserPrefs::Save();
  if (coinText) coinText->text = std::to_string(UserPrefs::totalCoins);
  GameManager::Instance()->InvokeUpdateCurrencyDelegate();
}

// Hiding the store stops its pending payments; the player keeps what the videos earned.
void StoreListener::OnDisable() {
  if (pendingCoins_ <= 0) return;
  const int coins = pendingCoins_;
  // Cleared before Credit, whose currency event runs other code, so the sum cannot be paid again
  // from there.
  pendingCoins_ = 0;
  Credit(coins);
}

void StoreListener::BackButtonClick() {
  engine::Time::setTimeScale(1.0f);
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSpecialMenu();
}

void StoreListener::ShowCounters() {
  const int counters[] = {UserPrefs::VideoPack1Counter, UserPrefs::VideoPack2Counter, UserPrefs::VideoPack3Counter};
  const int videos[] = {kPack1.videos, kPack2.videos, kPack3.videos};
  for (size_t i = 0; i < videoCounterTexts.size() && i < 3; ++i)
    if (engine::Text* t = videoCounterTexts[i].get()) t->text = std::to_string(counters[i]) + "/" + std::to_string(videos[i]);
}

}  // namespace game
