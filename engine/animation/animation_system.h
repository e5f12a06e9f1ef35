// The animation stage of the frame loop: advances every enabled Animator once per frame, in
// the order they were enabled. Animators add themselves when enabled; the system joins the
// engine the first time one does. Game time by default (an Animator may use real time).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator;

class AnimationSystem final : public System {
 public:
  static AnimationSystem& Get();

  int order() const override { return 100; }  // after navigation agents, before tweens and audio
  void AfterUpdate(float dt) override;

  void Add(Animator* a);
  void Remove(Animator* a);
  size_t count() const { return items_.size() - holes_; }

 private:
  void Compact();
  std::vector<Animator*> items_;
  size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace engine
