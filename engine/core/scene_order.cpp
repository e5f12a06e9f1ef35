#include "engine/core/scene_order.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace detail {
namespace {
uint64_t g_epoch = 1;  // transforms start with 0: never current
uint64_t g_stateEpoch = 1;
}  // namespace

void HierarchyChanged() {
  ++g_epoch;
  ++g_stateEpoch;
}
uint64_t hierarchyEpoch() { return g_epoch; }
void SceneStateChanged() { ++g_stateEpoch; }
uint64_t sceneStateEpoch() { return g_stateEpoch; }
}  // namespace detail

int Transform::OrderIndex() const {
  const uint64_t epoch = detail::hierarchyEpoch();
  if (orderEpoch_ == epoch) return orderIndex_;
  if (parent_) {
    const auto& list = parent_->children_;
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->orderIndex_ = static_cast<int>(i);
      list[i]->orderEpoch_ = epoch;
    }
  } else {
    const auto& roots = Engine::Get().roots();
    for (size_t i = 0; i < roots.size(); ++i) {
      Transform& t = roots[i]->transform();
      t.orderIndex_ = static_cast<int>(i);
      t.orderEpoch_ = epoch;
    }
  }
  if (orderEpoch_ != epoch) {  // not in the list it should be in (being torn down): last
    orderIndex_ = 1 << 30;
    orderEpoch_ = epoch;
  }
  return orderIndex_;
}

namespace {
constexpr int kDeep = 32;

// The chain from the root down to `t`; returns its length.
int Chain(const Transform* t, const Transform** out, std::vector<const Transform*>& spill) {
  int n = 0;
  for (const Transform* p = t; p; p = p->parent()) {
    if (n < kDeep) out[n] = p;
    else spill.push_back(p);
    ++n;
  }
  return n;
}
}  // namespace

bool SceneOrderBefore(const GameObject& a, const GameObject& b) {
  if (&a == &b) return false;
  const Transform* ca[kDeep];
  const Transform* cb[kDeep];
  std::vector<const Transform*> sa, sb;  // only for trees deeper than kDeep
  const int na = Chain(&a.transform(), ca, sa), nb = Chain(&b.transform(), cb, sb);
  auto at = [](const Transform** c, const std::vector<const Transform*>& s, int n, int depth) {
    const int i = n - 1 - depth;  // depth 0 is the root
    return i < kDeep ? c[i] : s[static_cast<size_t>(i - kDeep)];
  };
  for (int d = 0; d < na && d < nb; ++d) {
    const Transform* x = at(ca, sa, na, d);
    const Transform* y = at(cb, sb, nb, d);
    if (x != y) return x->OrderIndex() < y->OrderIndex();
  }
  return na < nb;  // an ancestor comes before its descendants
}

}  // namespace engine
