#include "engine/tween/tween_system.h"

#include "engine/tween/tweener.h"

namespace engine {

TweenSystem& TweenSystem::Get() {
  static TweenSystem instance;
  return instance;
}

void TweenSystem::Add(Tweener* t) {
  Engine::Get().AddSystem(this);
  if (t->systemSlot_ >= 0) return;
  if (!running_ && holes_ > 64 && holes_ * 2 > items_.size()) Compact();
  t->systemSlot_ = static_cast<int>(items_.size());
  items_.push_back(t);
}

void TweenSystem::Remove(Tweener* t) {
  if (t->systemSlot_ < 0) return;
  items_[t->systemSlot_] = nullptr;
  t->systemSlot_ = -1;
  ++holes_;  // compacted after the stage, so removal stays cheap and order is kept
}

void TweenSystem::Compact() {
  size_t w = 0;
  for (Tweener* t : items_) {
    if (!t) continue;
    t->systemSlot_ = static_cast<int>(w);
    items_[w++] = t;
  }
  items_.resize(w);
  holes_ = 0;
}

void TweenSystem::AfterUpdate(float dt) {
  const size_t n = items_.size();  // tweens added by a completion wait for the next frame
  running_ = true;
  for (size_t i = 0; i < n; ++i)
    if (Tweener* t = items_[i]) t->Step(dt);
  running_ = false;
  if (holes_) Compact();
}

}  // namespace engine
