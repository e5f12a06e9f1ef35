// The name and tag indexes behind the finds: after any mix of renames, re-tags, reparenting,
// sibling moves, activation changes and destroys they answer what a walk of the scene in
// scene order would.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_order.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

class FindIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// What the finds must return, by walking the scene.
std::vector<GameObject*> WalkTagged(std::string_view tag) {
  std::vector<GameObject*> out;
  GameObject::ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy() && go.tag() == tag) out.push_back(&go);
  });
  return out;
}
std::vector<GameObject*> WalkNamed(std::string_view name) {
  std::vector<GameObject*> out;
  GameObject::ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy() && go.name() == name) out.push_back(&go);
  });
  return out;
}

TEST_F(FindIndexTest, FindsMatchAWalkOfTheSceneThroughEveryKindOfChange) {
  std::mt19937 rng(7);
  const char* names[] = {"Body", "Head", "RunBar"};
  const char* tags[] = {"Untagged", "Enemy", "Player"};
  std::vector<Ref<GameObject>> all;
  auto pick = [&]() -> GameObject* {
    for (int tries = 0; tries < 20; ++tries)
      if (GameObject* go = all[rng() % all.size()].get()) return go;
    return nullptr;
  };
  for (int i = 0; i < 40; ++i) all.emplace_back(GameObject::Create(names[i % 3]));
  for (int step = 0; step < 400; ++step) {
    GameObject* go = pick();
    GameObject* other = pick();
    if (!go) break;
    switch (rng() % 8) {
      case 0: go->setName(names[rng() % 3]); break;
      case 1: go->setTag(tags[rng() % 3]); break;
      case 2:
        if (other) go->transform().SetParent(rng() % 4 ? &other->transform() : nullptr);
        break;
      case 3: go->transform().SetSiblingIndex(static_cast<int>(rng() % 5)); break;
      case 4: go->SetActive(!go->activeSelf()); break;
      case 5:
        if (rng() % 3 == 0) DestroyImmediate(go);
        break;
      case 6: all.emplace_back(GameObject::Create(names[rng() % 3])); break;
      default: go->transform().SetAsFirstSibling(); break;
    }
    for (const char* tag : tags) {
      const std::vector<GameObject*> want = WalkTagged(tag);
      ASSERT_EQ(GameObject::FindGameObjectsWithTag(tag), want) << "step " << step << ", tag " << tag;
      ASSERT_EQ(GameObject::FindWithTag(tag), want.empty() ? nullptr : want.front()) << "step " << step;
    }
    for (const char* name : names) {
      const std::vector<GameObject*> want = WalkNamed(name);
      ASSERT_EQ(GameObject::FindAllNamed(name), want) << "step " << step << ", name " << name;
      ASSERT_EQ(GameObject::Find(name), want.empty() ? nullptr : want.front()) << "step " << step;
    }
  }
}

TEST_F(FindIndexTest, SceneOrderPutsAncestorsFirstAndFollowsSiblingMoves) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&a->transform());
  EXPECT_TRUE(SceneOrderBefore(*a, *child));
  EXPECT_TRUE(SceneOrderBefore(*child, *b));  // a's subtree comes before the next root
  b->transform().SetAsFirstSibling();
  EXPECT_TRUE(SceneOrderBefore(*b, *child));
  EXPECT_FALSE(SceneOrderBefore(*a, *a));
}

}  // namespace
}  // namespace engine
