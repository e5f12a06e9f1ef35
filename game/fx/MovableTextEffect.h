// The flying coins: on the store's effect object, carries up to six coins, 0.1 s apart, from the
// button that asked for the video to the coin counter, then hides itself. Coins already flying
// finish on their own.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MovableTextEffect : public engine::Behaviour {
 public:
  static constexpr int kMaxCoins = 6;
  static constexpr float kCoinInterval = 0.1f;  // seconds of game time

  engine::Ref<engine::RectTransform> finalTransform;  // the coin counter
  engine::Ref<engine::GameObject> parent;             // coins are created under it
  engine::Prefab cashPrefab;                          // one coin; carries a CoinMove

  void OnEnable() override;
  void ShowCurrencyEffect(const engine::Vector3& startPosition, int currencyAmount);
  static int CoinCount(int currencyAmount);

 private:
  engine::Coroutine Spawn(engine::Vector3 startPosition, int currencyAmount);
};

}  // namespace game
