// Static events, messages by name, scene loads and objects that survive them.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// The engine and the scene list are process-wide, so both are cleared on either side of a test.
// Three tests here register build index 0 as "Start" and count on beginning anew.
class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::Clear();
  }
  void TearDown() override {
    Engine::Reset();
    SceneManager::Clear();
  }
};

TEST(EventTest, AHandlerRemovedWhileRaisingIsNotCalledAndTheRaiseGoesOn) {
  Event<> ev;
  int a = 0, b = 0, c = 0;
  // Declared ahead of the handlers because the first lambda captures it by reference and reads it
  // only during a raise, after the second Add has filled it in.
  Event<>::Id idB = 0;
  ev.Add([&] {
    ++a;
    ev.Remove(idB);              // remove a later handler
    ev.Add([&] { ++c; });        // add one: it waits for the next raise
  });
  idB = ev.Add([&] { ++b; });
  ev.Raise();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  // The handler added in the first raise runs now, so c becomes 1. This raise adds another, which
  // waits in turn, or c would be 2. The first handler also removes idB a second time, so removing
  // an id that is already gone has to do nothing.
  ev.Raise();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(c, 1);
}

TEST(EventTest, AHandlerCanRemoveItselfAndOwnersRemoveAllTheirs) {
  Event<int> ev;
  int sum = 0;
  int owner = 0;
  Event<int>::Id self = 0;
  // Removing itself from inside its own call must not make the raise skip the handlers after it.
  self = ev.Add([&](int v) { sum += v; ev.Remove(self); });
  ev.Add(&owner, [&](int v) { sum += 10 * v; });
  ev.Add(&owner, [&](int v) { sum += 100 * v; });
  ev.Raise(1);
  // The handlers weigh their argument by 1, 10 and 100, so the digits of 111 show that all three
  // ran exactly once.
  EXPECT_EQ(sum, 111);
  // An owner is only an address; this one call drops both handlers added under it.
  ev.Remove(&owner);
  ev.Raise(1);
  EXPECT_EQ(sum, 111);
  EXPECT_EQ(ev.count(), 0u);
}

TEST(EventTest, AnEmptyHandlerIsNotAdded) {
  Event<> ev;
  // Id 0 means that nothing was added, so it can double as the value of an id not yet set.
  EXPECT_EQ(ev.Add(Event<>::Handler{}), 0u);
  EXPECT_EQ(ev.count(), 0u);
  ev.Raise();  // nothing to call, nothing thrown
}

TEST(MessageTest, SendMessageReachesEveryComponentThatAnswers) {
  Engine::Reset();
  struct A : Component {
    int hits = 0;
    float last = 0;
    A() {
      RegisterMessage("Hit", [this](const MessageArg& m) {
        ++hits;
        // get_if gives null when the argument holds another type or none, so such a message still
        // counts as a hit but leaves last as it was.
        if (auto* f = std::get_if<float>(&m)) last = *f;
      });
    }
  };
  auto* go = GameObject::Create("a");
  auto* a1 = go->AddComponent<A>();
  auto* a2 = go->AddComponent<A>();
  // True needs at least one component that answers; the sum of hits below shows that the message
  // does not stop at the first.
  EXPECT_TRUE(go->SendMessage("Hit", 2.5f));
  EXPECT_FALSE(go->SendMessage("Miss"));
  EXPECT_EQ(a1->hits + a2->hits, 2);
  EXPECT_FLOAT_EQ(a2->last, 2.5f);
  // The handlers stay registered on an inactive object, yet nothing is delivered and the send
  // reports false.
  go->SetActive(false);
  EXPECT_FALSE(go->SendMessage("Hit"));
  Engine::Reset();
}

// A process-wide single instance, as the game's managers are.
class Manager : public Behaviour {
 public:
  // A static outlives the scene and the engine's resets, so OnDestroy has to null it. A stale
  // pointer would make the next test's manager take itself for a duplicate.
  static inline Manager* instance = nullptr;
  void Awake() override {
    if (instance && instance != this) {
      // Destroys the whole object, not only this component. The return keeps the duplicate from
      // replacing instance or being marked to survive loads.
      Destroy(&gameObject());
      return;
    }
    instance = this;
    gameObject().DontDestroyOnLoad();
  }
  void OnDestroy() override {
    // A duplicate gets OnDestroy too; without the comparison its end would clear the pointer to
    // the surviving manager.
    if (instance == this) instance = nullptr;
  }
};

TEST_F(ScenesTest, PersistentObjectsSurviveLoadsAndALaterDuplicateDestroysItself) {
  int loads = 0;
  SceneManager::Register(0, "Start", [] { GameObject::Create("GameManager")->AddComponent<Manager>(); });
  SceneManager::Register(1, "Menu", [] {
    GameObject::Create("MenuOnly");
    GameObject::Create("GameManager")->AddComponent<Manager>();  // the menu scene has one too
  });
  SceneManager::sceneLoaded.Add([&](Scene) { ++loads; });
  // LoadNow builds the scene inside the call, so instance can be read without running a frame.
  SceneManager::LoadNow(0);
  Manager* first = Manager::instance;
  ASSERT_NE(first, nullptr);

  SceneManager::LoadScene("Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Start") << "loads wait for the end of the frame";
  // The load takes place at the end of the first frame, and the duplicate manager made by it asks
  // for a deferred Destroy. The second frame leaves room for that before the managers are counted.
  Engine::Get().Frame(0.01f);
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(Manager::instance, first);
  EXPECT_EQ(GameObject::FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_NE(GameObject::Find("MenuOnly"), nullptr);

  SceneManager::LoadScene(0);
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(GameObject::Find("MenuOnly"), nullptr);
  EXPECT_EQ(Manager::instance, first);
  // One load through LoadNow, one by name and one by index.
  EXPECT_EQ(loads, 3);
}

TEST_F(ScenesTest, BackgroundLoadWaitsForActivation) {
  SceneManager::Register(0, "Start", [] {});
  SceneManager::Register(2, "Play", [] { GameObject::Create("Level"); });
  SceneManager::LoadNow(0);
  auto op = SceneManager::LoadSceneAsync(2);
  // Set before the first frame runs, so the load has no chance to activate.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(0.01f);
  // A held load stops at 0.9 however many frames pass; the last tenth is the activation.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  op->allowSceneActivation = true;
  Engine::Get().Frame(0.01f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Play");
  EXPECT_NE(GameObject::Find("Level"), nullptr);
}

TEST_F(ScenesTest, AnUnknownSceneIsRefused) {
  SceneManager::Register(0, "Start", [] { GameObject::Create("x"); });
  SceneManager::LoadNow(0);
  // An unknown index or name must leave the current scene and its objects in place.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("Nowhere");
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  EXPECT_NE(GameObject::Find("x"), nullptr);
  // A refused background load still returns an operation, already done, so code that waits on it
  // does not hang.
  EXPECT_TRUE(SceneManager::LoadSceneAsync(9)->isDone());
}

TEST(RandomTest, RangesAndSeeds) {
  Random::InitState(42);
  bool sawMin = false;
  // With three possible values, 2000 draws make a missing minimum practically impossible, and the
  // fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6) << "integer ranges exclude the maximum";
    sawMin |= v == 3;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    // Unlike the integer range, the float range may return its maximum.
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range gives its minimum instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  uint32_t a = Random::NextUInt();
  Random::InitState(7);
  EXPECT_EQ(Random::NextUInt(), a);
}

}  // namespace
