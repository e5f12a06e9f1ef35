// The frame loop order and the lifecycle of components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Kept outside the components so that what they log in OnDisable and OnDestroy can still be read
// after they are gone.
std::vector<std::string> g_trace;

class Recorder : public Behaviour {
 public:
  std::string tag_ = "r";
  void Awake() override { g_trace.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_trace.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_trace.push_back(tag_ + ".Start"); }
  void FixedUpdate() override { g_trace.push_back(tag_ + ".FixedUpdate"); }
  void Update() override { g_trace.push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_trace.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_trace.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_trace.push_back(tag_ + ".OnDestroy"); }
};

// Writes to the same trace as Recorder, which shows how engine systems interleave with component
// callbacks within a frame.
class StepRecorder : public System {
 public:
  void EarlyUpdate() override { g_trace.push_back("sys.Early"); }
  void FixedStep(float) override { g_trace.push_back("sys.FixedStep"); }
  void AfterUpdate(float) override { g_trace.push_back("sys.AfterUpdate"); }
  void Render() override { g_trace.push_back("sys.Render"); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Cleared after the reset, so that anything logged while leftover objects are torn down does
    // not reach the test.
    g_trace.clear();
  }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(EngineTest, OneFrameRunsTheStagesInOrder) {
  // Lives on the stack while the engine holds its address, so it has to be removed before the test
  // returns.
  StepRecorder sys;
  Engine::Get().AddSystem(&sys);
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Frame of exactly one fixed step.
  Engine::Get().Frame(Time::kFixedDeltaTime);
  Engine::Get().RemoveSystem(&sys);
  // Start comes after the systems' early update but before the first fixed step, so neither
  // FixedUpdate nor Update can run on a component that has not started.
  std::vector<std::string> want = {"r.Awake",       "r.OnEnable",      "sys.Early",      "r.Start",
                                   "r.FixedUpdate", "sys.FixedStep",   "r.Update",       "sys.AfterUpdate",
                                   "r.LateUpdate",  "sys.Render"};
  EXPECT_EQ(g_trace, want);
  g_trace.clear();
  // Destroy only marks the object. It still gets Update and LateUpdate in the coming frame, and
  // OnDisable and OnDestroy follow at the end.
  Destroy(go);
  Engine::Get().Frame(0.001f);  // no fixed step this time
  std::vector<std::string> tail = {"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(g_trace, tail);
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(g_trace.empty());
  // Awake and OnEnable run inside this call; the trace is checked without a frame in between.
  go->SetActive(true);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(g_trace.back(), "r.OnDisable");
}

TEST_F(EngineTest, ParentDeactivationDisablesChildren) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  auto* r = child->AddComponent<Recorder>();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by its parent, which is why reactivating the parent is
  // enough to bring it back.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(r->isActiveAndEnabled());
  EXPECT_EQ(g_trace.back(), "r.OnDisable");
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(GameObject::Find("c"), child);
  // A slash makes the find follow a path from parent to child.
  EXPECT_EQ(GameObject::Find("p/c"), child);
}

TEST_F(EngineTest, DestroyedObjectReadsAbsentThroughEveryReference) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  auto* child = GameObject::Create("child");
  child->transform().SetParent(&go->transform());
  Ref<GameObject> objRef(go);
  Ref<Recorder> compRef(r);
  // A reference converted to a base type has to track the same component and go absent along with
  // it.
  Ref<Behaviour> baseRef = compRef;
  Ref<Transform> childTransform(&child->transform());
  Destroy(go, 0.5f);
  // The clock stands at 0.25, short of the 0.5 delay; the next frame takes it to 0.55.
  Engine::Get().Frame(0.25f);
  EXPECT_TRUE(objRef) << "still there before its delay";
  Engine::Get().Frame(0.3f);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(baseRef);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(objRef.get(), nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  // Two objects were created, so a count of zero shows that the child went with its parent.
  EXPECT_EQ(Engine::Get().objectCount(), 0u);
}

TEST_F(EngineTest, DestroyingAComponentKeepsTheObject) {
  auto* go = GameObject::Create("a");
  Ref<Recorder> r(go->AddComponent<Recorder>());
  // Given a component, Destroy removes just that component, again only once a frame has run.
  Destroy(r.get());
  Engine::Get().Frame(0.01f);
  EXPECT_FALSE(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(EngineTest, InstantiateWakesAfterTheWholeTreeIsBuilt) {
  // Records whether the child was already attached when Awake ran. The builder adds this component
  // before it creates the child, so waking inside AddComponent would leave sawChild false.
  struct Probe : Component {
    bool sawChild = false;
    void Awake() override { sawChild = transform().Find("child") != nullptr; }
  };
  Resources::Register("Test/Tree", [] {
    auto* root = GameObject::Create("root");
    root->AddComponent<Probe>();
    auto* child = GameObject::Create("child");
    child->transform().SetParent(&root->transform(), false);
    return root;
  });
  GameObject* made = Instantiate(Resources::Load("Test/Tree"), Vector3(1, 2, 3), math::kIdentity);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->GetComponent<Probe>()->sawChild);
  EXPECT_EQ(made->transform().position(), Vector3(1, 2, 3));
  EXPECT_FALSE(Resources::Load("Test/Missing"));
  // A missing resource gives an empty handle, and instantiating that gives null instead of
  // failing.
  EXPECT_EQ(Instantiate(Resources::Load("Test/Missing")), nullptr);
}

TEST_F(EngineTest, FindsByTagNameAndTypeSeeActiveObjectsInSceneOrder) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c");
  for (auto* g : {a, b, c}) g->setTag("Enemy");
  b->SetActive(false);
  c->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
  // The inactive b is left out although it carries the tag.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, c}));
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), c->GetComponent<Recorder>());
  // Only the sibling order changes here, which is enough to put c ahead of a in the find.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), c);
}

}  // namespace
