// The tween stage of the frame loop: steps every enabled tween once per frame, in the order
// they were enabled. Tweens add themselves when enabled; the system joins the engine the
// first time one does.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Tweener;

class TweenSystem final : public System {
 public:
  static TweenSystem& Get();

  int order() const override { return 200; }  // after animation, before audio
  void AfterUpdate(float dt) override;

  void Add(Tweener* t);
  void Remove(Tweener* t);
  size_t count() const { return items_.size() - holes_; }

 private:
  void Compact();
  std::vector<Tweener*> items_;
  size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace engine
