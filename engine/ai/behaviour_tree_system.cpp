/*
 * Keeps enabled trees in a flat list and ticks them in the order they joined; each tree stores its
 * own slot, so leaving just blanks an entry, and the blanks are squeezed out once no pass is
 * walking the list.
 */
#include "engine/ai/behaviour_tree_system.h"

#include "engine/ai/behaviour_tree.h"

namespace engine {

BehaviourTreeSystem& BehaviourTreeSystem::Get() {
  static BehaviourTreeSystem instance;
  return instance;
}

void BehaviourTreeSystem::Add(BehaviourTree* t) {
  Engine::Get().AddSystem(this);
  if (t->systemSlot_ >= 0) return;
  // Compacting during a pass would shift trees under its index and skip some. 65 holes in 120
  // slots compact here; in 200 they wait.
  if (!running_ && holes_ > 64 && holes_ * 2 > items_.size()) Compact();
  t->systemSlot_ = static_cast<int>(items_.size());
  items_.push_back(t);
}

void BehaviourTreeSystem::Remove(BehaviourTree* t) {
  if (t->systemSlot_ < 0) return;
  items_[t->systemSlot_] = nullptr;
  t->systemSlot_ = -1;
  ++holes_;
}

void BehaviourTreeSystem::Compact() {
  size_t w = 0;
  for (BehaviourTree* t : items_) {
    if (!t) continue;
    t->systemSlot_ = static_cast<int>(w);
    items_[w++] = t;
  }
  items_.resize(w);
  holes_ = 0;
}

void BehaviourTreeSystem::AfterUpdate(float dt) {
  const size_t n = items_.size();  // trees enabled during the stage start next frame
  running_ = true;
  for (size_t i = 0; i < n; ++i)
    if (BehaviourTree* t = items_[i]) t->Tick(dt);
  running_ = false;
  if (holes_) Compact();
}

}  // namespace engine
