// The behaviour-tree stage of the frame loop: ticks every enabled BehaviourTree once per frame,
// in the order they were enabled, with the frame's game time. Trees add themselves when
// enabled; the system joins the engine the first time one does.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class BehaviourTree;

class BehaviourTreeSystem final : public System {
 public:
  static BehaviourTreeSystem& Get();

  int order() const override { return -150; }  // before navigation agents (-100) and animation
  void AfterUpdate(float dt) override;

  void Add(BehaviourTree* t);
  void Remove(BehaviourTree* t);
  size_t count() const { return items_.size() - holes_; }

 private:
  void Compact();
  std::vector<BehaviourTree*> items_;
  size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace engine
