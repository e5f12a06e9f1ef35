#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem instance;
  return instance;
}

void AnimationSystem::Add(Animator* a) {
  Engine::Get().AddSystem(this);
  if (a->systemSlot_ >= 0) return;
  if (!running_ && holes_ > 64 && holes_ * 2 > items_.size()) Compact();  // many toggles between frames
  a->systemSlot_ = static_cast<int>(items_.size());
  items_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  if (a->systemSlot_ < 0) return;
  items_[a->systemSlot_] = nullptr;
  a->systemSlot_ = -1;
  ++holes_;  // compacted after the next stage, so removal stays cheap and order is kept
}

void AnimationSystem::Compact() {
  size_t w = 0;
  for (Animator* a : items_) {
    if (!a) continue;
    a->systemSlot_ = static_cast<int>(w);
    items_[w++] = a;
  }
  items_.resize(w);
  holes_ = 0;
}

void AnimationSystem::AfterUpdate(float dt) {
  const size_t n = items_.size();  // animators enabled during the stage start next frame
  running_ = true;
  for (size_t i = 0; i < n; ++i) {
    Animator* a = items_[i];
    if (!a) continue;
    float step = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt;
    a->Evaluate(step * std::max(0.0f, a->speed));
  }
  running_ = false;
  if (holes_) Compact();
}

}  // namespace engine
