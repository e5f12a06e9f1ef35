#include "engine/tween/tweener.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {
constexpr double kEndSlack = 1e-6;  // frame times summed in float land a hair short of the end
}

Tweener::~Tweener() { TweenSystem::Get().Remove(this); }

void Tweener::OnEnable() {
  enabledFrame_ = Time::frameCount();  // counts from the next frame, so it ends `duration` after now
  TweenSystem::Get().Add(this);
}

void Tweener::OnDisable() { TweenSystem::Get().Remove(this); }

float Tweener::elapsed() const { return static_cast<float>(std::max(0.0, clock_ - delay)); }

void Tweener::Step(float scaledDeltaTime) {
  if (finished_ || Time::frameCount() == enabledFrame_) return;
  clock_ += ignoreTimeScale ? Time::unscaledDeltaTime() : scaledDeltaTime;
  if (clock_ + kEndSlack < delay) return;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  double run = clock_ - delay;
  if (duration <= 0 || run + kEndSlack >= duration) {
    Finish();
    return;
  }
  Apply(static_cast<float>(run / duration));
}

void Tweener::Kill() {
  if (finished_) return;
  finished_ = true;
  if (begun_) Stopped();
  Destroy(this);
}

void Tweener::Complete() {
  if (finished_) return;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  Finish();
}

void Tweener::Finish() {
  finished_ = true;
  Apply(1.0f);
  auto life = liveness();
  if (auto done = onComplete) done();  // a copy: the callback may replace it or destroy us
  if (life->alive) Destroy(this);
}

}  // namespace engine
