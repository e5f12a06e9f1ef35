// The moved list the pose follower reads: after any mix of follows, unfollows, reparenting,
// sibling moves and destroys, moving a transform lists exactly the followed transforms in its
// subtree.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Recomputes the expected set from the tree itself, with `t` included, so it does not depend on
// the list being tested.
void FollowedBelow(Transform& t, std::set<Transform*>& out) {
  if (t.follow()) out.insert(&t);
  for (Transform* c : t.children()) FollowedBelow(*c, out);
}

TEST(MovedListTest, AMoveListsEveryFollowedTransformBelowThroughEveryKindOfChange) {
  Engine::Reset();
  std::mt19937 rng(5);
  std::vector<Ref<GameObject>> all;
  // One slot for each object, matched by index. Neither vector grows later, so the addresses given
  // to setFollow stay valid and each index has its slot.
  std::vector<PoseFollow> follows(60);
  for (int i = 0; i < 60; ++i) all.emplace_back(GameObject::Create("o"));
  auto pickIndex = [&]() -> int {
    for (int tries = 0; tries < 20; ++tries)
      if (const size_t i = rng() % all.size(); all[i]) return static_cast<int>(i);
    return -1;
  };
  auto pick = [&]() -> GameObject* {
    const int i = pickIndex();
    return i < 0 ? nullptr : all[static_cast<size_t>(i)].get();
  };
  for (int step = 0; step < 600; ++step) {
    const int i = pickIndex();
    if (i < 0) break;
    GameObject* go = all[static_cast<size_t>(i)].get();
    Transform& t = go->transform();
    switch (rng() % 6) {
      // Toggles, so transforms keep entering and leaving the followed set.
      case 0: t.setFollow(t.follow() ? nullptr : &follows[static_cast<size_t>(i)]); break;
      case 1:
        if (GameObject* other = pick()) t.SetParent(rng() % 5 ? &other->transform() : nullptr);
        break;
      case 2: t.SetSiblingIndex(static_cast<int>(rng() % 4)); break;
      case 3:
        if (rng() % 4 == 0) DestroyImmediate(go);
        break;
      // Two of the six draws change nothing, so moves in an unchanged tree are checked too.
      default: break;
    }
    // Cleared after the change, so that only what the move below lists is compared.
    Transform::ClearMoved();
    // Drawn afresh, because `go` may just have been destroyed.
    GameObject* mover = pick();
    if (!mover) break;
    mover->transform().setLocalPosition({float(step), 0, 0});
    std::set<Transform*> want;
    FollowedBelow(mover->transform(), want);
    // As sets, the two are compared without regard to order or repeats.
    const std::set<Transform*> got(Transform::Moved().begin(), Transform::Moved().end());
    ASSERT_EQ(got, want) << "step " << step;
  }
  Transform::ClearMoved();
  Engine::Reset();
}

}  // namespace
}  // namespace engine
