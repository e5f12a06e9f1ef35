// The name, tag and type indexes behind the finds: after any mix of renames, re-tags,
// reparenting, sibling moves, activation changes, added components and destroys they answer
// what a walk of the scene in scene order would.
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

// Resets the engine on both sides of each test, because the walks cover the whole scene and an
// object left over from another test would change their results.
class FindIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// What the finds must return, by walking the scene.
std::vector<GameObject*> WalkTagged(std::string_view tag) {
  std::vector<GameObject*> out;
  // Reads the tag from each object as it stands, so the result owes nothing to an index. Inactive
  // objects are left out because the finds by tag skip them too, and the walk's order is the order
  // the finds must return.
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

// Objects made and changed at random; the finds are compared after each change.
struct RandomScene {
  // One generator with a fixed seed drives every choice, so a failure at a given step comes back
  // on the next run.
  std::mt19937 rng;
  // Entries stay after their object is destroyed and then read as null, which is why Pick tries
  // again.
  std::vector<Ref<GameObject>> all;

  // Gives up after 20 draws that hit destroyed objects and returns null, which callers must check.
  // The list must not be empty, since the draw is a remainder by its size.
  GameObject* Pick() {
    for (int tries = 0; tries < 20; ++tries)
      if (GameObject* go = all[rng() % all.size()].get()) return go;
    return nullptr;
  }
  // A move in the tree or a show/hide of `go` (`kind` 0..2).
  void Rearrange(GameObject& go, int kind) {
    // Drawn for every kind, though only the first uses it. It may be `go` itself or something
    // below it, so parentings that would close a loop are asked for as well.
    GameObject* other = Pick();
    switch (kind) {
      case 0:
        // Three times in four the object goes under `other`, otherwise it becomes a root.
        if (other) go.transform().SetParent(rng() % 4 ? &other->transform() : nullptr);
        break;
      // The index runs from 0 to 4 whatever the number of siblings, so it can lie past the end.
      case 1: go.transform().SetSiblingIndex(static_cast<int>(rng() % 5)); break;
      default: go.SetActive(!go.activeSelf()); break;
    }
  }
};

TEST_F(FindIndexTest, FindsMatchAWalkOfTheSceneThroughEveryKindOfChange) {
  RandomScene scene{std::mt19937(7), {}};
  // A reference, not a copy: the test and Rearrange must draw from the same sequence.
  auto& rng = scene.rng;
  const char* names[] = {"Body", "Head", "RunBar"};
  const char* tags[] = {"Untagged", "Enemy", "Player"};
  for (int i = 0; i < 40; ++i) scene.all.emplace_back(GameObject::Create(names[i % 3]));
  for (int step = 0; step < 400; ++step) {
    GameObject* go = scene.Pick();
    if (!go) break;
    switch (const unsigned kind = rng() % 8) {
      case 0: go->setName(names[rng() % 3]); break;
      case 1: go->setTag(tags[rng() % 3]); break;
      case 2:
      case 3:
      // Kinds 2, 3 and 4 become Rearrange's 0, 1 and 2.
      case 4: scene.Rearrange(*go, static_cast<int>(kind) - 2); break;
      case 5:
        // Destroys on about one step in 24 (1/8 times 1/3) while case 6 creates on one in 8, so
        // the scene does not run empty early.
        if (rng() % 3 == 0) DestroyImmediate(go);
        break;
      case 6: scene.all.emplace_back(GameObject::Create(names[rng() % 3])); break;
      default: go->transform().SetAsFirstSibling(); break;
    }
    for (const char* tag : tags) {
      const std::vector<GameObject*> want = WalkTagged(tag);
      // Compares order as well as content. The check runs after each single change, so the step in
      // the message names the change that broke the match.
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

// Types for the finds by type: a base found through its derived types, and an interface that
// is not a component.
struct Tracked {
  virtual ~Tracked() = default;
};
struct Part : Component {};
struct Wheel : Part {};
// Tracked is the second base, so a Tracked pointer to a Lamp need not hold the same address as its
// Component pointer; a find by Tracked has to return the converted one.
struct Lamp : Behaviour, Tracked {};

template <class T>
std::vector<T*> WalkOfType(bool includeInactive) {
  std::vector<T*> out;
  GameObject::ForEachObject([&](GameObject& go) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    // An object can carry several matches, for example a Part and a Wheel when T is Part, and each
    // is listed.
    for (T* t : go.GetComponents<T>()) out.push_back(t);
  });
  return out;
}

// A failed ASSERT here leaves only this helper: the calling test goes on to the next type and
// step.
template <class T>
void ExpectTypeFindsMatchTheWalk(int step) {
  for (bool inactive : {false, true}) {
    const std::vector<T*> want = WalkOfType<T>(inactive);
    ASSERT_EQ(GameObject::FindObjectsOfType<T>(inactive), want) << "step " << step << ", inactive " << inactive;
    ASSERT_EQ(GameObject::FindObjectOfType<T>(inactive), want.empty() ? nullptr : want.front()) << "step " << step;
  }
}

TEST_F(FindIndexTest, FindsByTypeMatchAWalkOfTheSceneThroughEveryKindOfChange) {
  RandomScene scene{std::mt19937(11), {}};
  auto& rng = scene.rng;
  auto addSome = [&](GameObject* go) {
    switch (rng() % 3) {
      case 0: go->AddComponent<Part>(); break;
      case 1: go->AddComponent<Wheel>(); break;
      default: go->AddComponent<Lamp>(); break;
    }
  };
  for (int i = 0; i < 30; ++i) {
    scene.all.emplace_back(GameObject::Create("o"));
    // Only odd objects get a component, so the scene starts with 15 objects that have one and 15
    // that do not.
    if (i % 2) addSome(scene.all.back().get());
  }
  for (int step = 0; step < 500; ++step) {
    GameObject* go = scene.Pick();
    if (!go) break;
    switch (const unsigned kind = rng() % 8) {
      case 0:
      case 1: addSome(go); break;
      case 2:
      case 3:
      case 4: scene.Rearrange(*go, static_cast<int>(kind) - 2); break;
      case 5:
        // Entry 0 is never picked: with three components the index is 1 + (0 or 1). The size check
        // also keeps the remainder from dividing by zero. An object goes as a whole only when
        // entry 0 is all it has left.
        if (go->components().size() > 1) DestroyImmediate(go->components()[1 + rng() % (go->components().size() - 1)].get());
        else if (rng() % 3 == 0) DestroyImmediate(go);
        break;
      case 6: scene.all.emplace_back(GameObject::Create("o")); break;
      default:
        if (auto* c = go->GetComponent<Lamp>()) c->setEnabled(!c->enabled());  // a disabled one is still found
        break;
    }
    ExpectTypeFindsMatchTheWalk<Part>(step);
    ExpectTypeFindsMatchTheWalk<Wheel>(step);
    ExpectTypeFindsMatchTheWalk<Lamp>(step);
    ExpectTypeFindsMatchTheWalk<Tracked>(step);
    ExpectTypeFindsMatchTheWalk<Component>(step);
  }
}

TEST_F(FindIndexTest, AComponentBeingDestroyedIsNotFoundFromItsOwnOnDestroy) {
  struct Seeker : Component {
    // Points at the test's own variable, because the component is gone by the time the result is
    // read.
    Seeker** seen = nullptr;
    // Inactive objects are included, so a null result cannot come merely from the object being
    // inactive.
    void OnDestroy() override { *seen = GameObject::FindObjectOfType<Seeker>(true); }
  };
  // A non-null marker that is never dereferenced: ending up null proves that OnDestroy ran and
  // that its find returned nothing.
  Seeker* seen = reinterpret_cast<Seeker*>(1);
  GameObject* go = GameObject::Create("o");
  go->AddComponent<Seeker>()->seen = &seen;
  DestroyImmediate(go);
  EXPECT_EQ(seen, nullptr);
}

// The finds keep the scene order between hierarchy changes; a tree being freed (parents before
// children) must not be ordered through its freed parents by a find from a destructor.
TEST_F(FindIndexTest, FindsFromADestructorWhileATreeIsFreedSeeOnlyTheLiveObjects) {
  struct Asker : Component {
    std::vector<GameObject*>* seen = nullptr;
    ~Asker() override {
      for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) seen->push_back(go);
    }
  };
  // Stands outside the tree, so it is the one tagged object that outlives the destroy.
  GameObject* keep = GameObject::Create("leaf");
  keep->setTag("Enemy");
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid");
  mid->transform().SetParent(&root->transform());
  std::vector<GameObject*> seen;
  for (int i = 0; i < 3; ++i) {
    GameObject* leaf = GameObject::Create("leaf");
    leaf->setTag("Enemy");
    leaf->transform().SetParent(&mid->transform());
    leaf->AddComponent<Asker>()->seen = &seen;
  }
  // Three leaves and `keep` make four.
  ASSERT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 4u);  // ordered while whole
  DestroyImmediate(root);
  // Compares addresses only, since a wrong entry could point at a freed object.
  for (GameObject* go : seen) EXPECT_EQ(go, keep);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{keep});
}

TEST_F(FindIndexTest, SceneOrderPutsAncestorsFirstAndFollowsSiblingMoves) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&a->transform());
  EXPECT_TRUE(SceneOrderBefore(*a, *child));
  // The order is depth first: a, child, b. Once b is moved to the front it becomes b, a, child.
  EXPECT_TRUE(SceneOrderBefore(*child, *b));  // a's subtree comes before the next root
  b->transform().SetAsFirstSibling();
  EXPECT_TRUE(SceneOrderBefore(*b, *child));
  // An object does not come before itself, as a strict ordering for sorting requires.
  EXPECT_FALSE(SceneOrderBefore(*a, *a));
}

}  // namespace
}  // namespace engine
