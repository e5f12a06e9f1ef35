/*
 * ShowCurrencyEffect activates the object and starts Spawn, which waits a frame and then creates
 * the coins one by one, handing each CoinMove the start point and the counter. From there each
 * coin runs its own flight, and Spawn only keeps the interval and hides the object at the end.
 */
#include "game/fx/MovableTextEffect.h"

#include <algorithm>
#include <cstdlib>

#include "engine/tween/tween.h"
#include "game/fx/CoinMove.h"

namespace game {

// The sign is dropped and the count capped: -4 gives 4, 250 gives 6 and 0 gives none.
int MovableTextEffect::CoinCount(int currencyAmount) { return std::min(std::abs(currencyAmount), kMaxCoins); }

void MovableTextEffect::OnEnable() { engine::Tween::Stop(gameObject()); }

void MovableTextEffect::ShowCurrencyEffect(const engine::Vector3& startPosition, int currencyAmount) {
  gameObject().SetActive(true);
  StartCoroutine(Spawn(startPosition, currencyAmount));
}

engine::Coroutine MovableTextEffect::Spawn(engine::Vector3 startPosition, int currencyAmount) {
  co_await engine::NextFrame();
  const int n = CoinCount(currencyAmount);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* holder = parent ? parent.get() : &gameObject();
    engine::GameObject* coin = engine::Instantiate(cashPrefab, &holder->transform());
    if (coin) {
      coin->transform().setLocalScale(engine::Vector3(1.0f));
      if (auto* move = coin->GetComponent<CoinMove>()) move->SetCoinsMove(startPosition, finalTransform.get());
    }
    // Also waited after the last coin and after one that could not be created, so six turns take
    // about 0.6 s.
    co_await engine::WaitForSeconds(kCoinInterval);
  }
  gameObject().SetActive(false);
}

}  // namespace game
