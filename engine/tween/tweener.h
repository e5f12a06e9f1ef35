// Tweener: the base of every tween component. A tween lives on the object it animates, starts
// at the frame after it was added (after an optional delay), runs for `duration` seconds of
// game time — or real time with `ignoreTimeScale` — and removes itself when it ends, calling
// `onComplete` first. Kill() or destroying the component stops it early. The tween stage of
// the frame loop (TweenSystem) advances it while it is enabled and its object active.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/tween/ease.h"

namespace engine {

class Tweener : public Component {
 public:
  ~Tweener() override;

  float duration = 1.0f;         // seconds
  float delay = 0.0f;            // seconds before it starts
  Ease ease = Ease::Linear;      // move and scale tweens; punch and shake have their own curve
  bool ignoreTimeScale = false;  // advance in real time (e.g. under a pause)
  std::function<void()> onComplete;

  bool isActive() const { return !finished_; }  // waiting or running
  bool started() const { return begun_; }
  float elapsed() const;  // seconds since it started (after the delay)

  void Kill();      // stops where it is (punch and shake put the scale back); no onComplete
  void Complete();  // jumps to the end and calls onComplete

  void OnEnable() override;
  void OnDisable() override;

  void Step(float scaledDeltaTime);  // the tween system, once per frame

 protected:
  virtual void Begin() = 0;           // takes the start values, at its first step
  virtual void Apply(float t) = 0;    // linear progress 0..1; 1 puts the end values exactly
  virtual void Stopped() {}           // killed after it began

 private:
  friend class TweenSystem;
  void Finish();

  double clock_ = 0;  // seconds since enabled, delay included
  bool begun_ = false;
  bool finished_ = false;
  int64_t enabledFrame_ = -1;
  int systemSlot_ = -1;
};

}  // namespace engine
