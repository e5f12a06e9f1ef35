/*
 * Flies a coin across the screen in a coroutine. SetCoinsMove runs the OnStart callbacks, stores
 * the end points and starts Flight, which on each frame adds a sideways swing to a straight path
 * and passes the point to PlaceAt. The inFlight_ flag tells OnDisable whether a flight was cut
 * short.
 */
#include "game/fx/CoinMove.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace game {

// Keys have to be in ascending time order. With the coin's default keys, t = 0.75 lies halfway
// between (0.5, 1) and (1, 0) and gives 0.5.
float SwingCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (t <= t1) {
      const auto& [t0, v0] = keys[i - 1];
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
  }
  return keys.back().second;
}

void CoinMove::Awake() {
  if (!rectTransform) rectTransform = gameObject().GetComponent<engine::RectTransform>();
}

// Hiding the coin (closing the store under it) ends its flight for good: a coin left behind
// would hang frozen on the screen the next time it is shown.
void CoinMove::OnDisable() {
  if (inFlight_) engine::Destroy(&gameObject());
}

void CoinMove::PlaceAt(engine::RectTransform& rect, engine::Vector2 screenPoint) {
  const engine::Transform* parent = rect.transform().parent();
  const auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  const engine::Canvas* canvas = engine::Canvas::Of(rect.gameObject());
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const engine::Vector2 origin = parentRect ? parentRect->ScreenRect().center() : engine::Vector2(0.0f);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.pivot = {0.5f, 0.5f};
  // Dividing by the scale turns pixels into canvas units: at scale 2, a point 300 pixels right of
  // the parent's centre becomes 150.
  rect.anchoredPosition = (screenPoint - origin) / scale;
}

void CoinMove::SetCoinsMove(const engine::Vector3& start1, engine::RectTransform* target1) {
  for (auto& f : OnStart)
    if (f) f();
  targetRectTransform = target1;
  start = start1;
  inFlight_ = true;
  running_ = StartCoroutine(Flight());
}

engine::Coroutine CoinMove::Flight() {
  float elapsed = 0.0f;
  for (;;) {
    if (elapsed > kFlightSeconds) {
      // Cleared before the callbacks, so one that hides the coin does not make OnDisable destroy
      // it as well.
      inFlight_ = false;
      for (auto& f : OnComplete)
        if (f) f();
      engine::Destroy(&gameObject());
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    const float t = elapsed / kFlightSeconds;
    // At mid-flight the curve gives 1, so the default directionFactor of 0.1 shifts the coin by 60
    // pixels.
    const float swing = std::clamp(animationCurve.Evaluate(t), 0.0f, 1.0f) * kSwingUnits;
    const engine::Vector2 from(start.x, start.y);
    // If the target disappears, the coin swings about its start point and still completes on time.
    const engine::Vector2 to = targetRectTransform ? targetRectTransform->ScreenRect().center() : from;
    engine::Vector2 at = from + std::clamp(t, 0.0f, 1.0f) * (to - from);
    at.x += swing * directionFactor;
    if (engine::RectTransform* r = rectTransform.get()) PlaceAt(*r, at);
    co_await engine::NextFrame();
  }
}

}  // namespace game
