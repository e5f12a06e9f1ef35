// One flying coin: from a start point to the coin counter in 1 s of game time, swinging sideways
// by its curve, then it removes itself. Positions are screen pixels (the centres of UI rects).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace game {

// A curve through keys (time, value), straight between them, flat beyond the ends.
struct SwingCurve {
  std::vector<std::pair<float, float>> keys;
  float Evaluate(float t) const;
};

class CoinMove : public engine::Behaviour {
 public:
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kSwingUnits = 600.0f;  // screen units at a curve value of 1

  SwingCurve animationCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
  float directionFactor = 0.1f;  // its sign picks the side
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> targetRectTransform;
  engine::Vector3 start{0.0f};
  std::vector<std::function<void()>> OnStart, OnComplete;

  void Awake() override;
  void OnDisable() override;
  void SetCoinsMove(const engine::Vector3& start1, engine::RectTransform* target1);

  // Puts a centre-anchored rect's centre at a screen point.
  static void PlaceAt(engine::RectTransform& rect, engine::Vector2 screenPoint);

 private:
  engine::Coroutine Flight();
  engine::CoroutineHandle running_;
  bool inFlight_ = false;
};

}  // namespace game
