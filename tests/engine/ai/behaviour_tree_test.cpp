// The behaviour-tree facility on its own: node semantics, running nodes resumed or cut off,
// variables, the document checks and the frame-loop stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/behaviour_tree.h"
#include "engine/ai/behaviour_tree_system.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

using nlohmann::json;

// "Step" runs for params.ticks ticks, then ends with params.result; it records its life in the
// log. "Flag" holds while the bool variable params.flag is true.
class Step final : public Task {
 public:
  // The registry creates Step objects from the type alone, so a test cannot hand them a log. SetUp
  // points this shared pointer at the fixture's vector before any tree runs.
  static inline std::vector<std::string>* log = nullptr;
  // Reads the count anew on every entry, so a step that is started again runs its full length.
  void OnStart(TaskContext& c) override {
    left_ = static_cast<int>(c.Number("ticks"));
    Write("start", c);
  }
  // The count is tested before it is lowered: ticks = 2 gives Running, Running, then the result on
  // the third update, and ticks = 0 ends on the first. "tick" is written first, so the deciding
  // update shows in the log as well.
  TaskStatus OnUpdate(TaskContext& c) override {
    Write("tick", c);
    if (left_-- > 0) return TaskStatus::Running;
    return c.Text("result", "success") == "success" ? TaskStatus::Success : TaskStatus::Failure;
  }
  // Called for a natural end and for a cut-off alike; only the aborted flag tells them apart,
  // which the log keeps as "end" or "abort".
  void OnEnd(TaskContext& c, TaskStatus, bool aborted) override { Write(aborted ? "abort" : "end", c); }

 private:
  static void Write(const char* what, TaskContext& c) { log->push_back(std::string(what) + " " + c.Text("id")); }
  int left_ = 0;
};

class BehaviourTreeTest : public ::testing::Test {
 protected:
  // The task and asset registries outlive a single test, so they are emptied along with the
  // engine. Tasks must be registered before Load, because Parse refuses an action name it does not
  // know.
  void SetUp() override {
    Engine::Reset();
    BehaviourTasks::Clear();
    BehaviourTreeAsset::Clear();
    Step::log = &log;
    BehaviourTasks::RegisterAction<Step>("Step");
    // Bool gives a pointer that is null for a missing value, so an unset flag counts as false
    // instead of being dereferenced.
    BehaviourTasks::RegisterCondition("Flag", [](TaskContext& c) {
      const bool* f = c.blackboard().Bool(c.Text("flag"));
      return f && *f;
    });
    owner = GameObject::Create("Owner");
    tree = owner->AddComponent<BehaviourTree>();
  }
  void TearDown() override { Engine::Reset(); }

  // Parses the root and variables as a full document and puts the tree on the same component,
  // whose blackboard carries over between loads. The ASSERT only leaves this helper: after a
  // failed parse the calling test goes on, with the failure recorded.
  void Load(const json& root, const json& variables = json::object()) {
    auto r = BehaviourTreeAsset::Parse(json{{"root", root}, {"variables", variables}}, "test");
    ASSERT_TRUE(r) << r.error;
    tree->SetTree(r.tree);
  }
  // With the defaults the step succeeds in its first tick, which suits children whose length does
  // not matter.
  static json StepNode(const std::string& id, int ticks = 0, const std::string& result = "success") {
    return {{"type", "action"}, {"name", "Step"}, {"params", {{"id", id}, {"ticks", ticks}, {"result", result}}}};
  }
  static json Flag(const std::string& var) {
    return {{"type", "condition"}, {"name", "Flag"}, {"params", {{"flag", var}}}};
  }
  // Empties the log first, so the returned copy holds only what these n ticks wrote.
  std::vector<std::string> Ticks(int n) {
    log.clear();
    for (int i = 0; i < n; ++i) tree->Tick(0.1f);
    return log;
  }
  static std::vector<std::string> L(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

  std::vector<std::string> log;
  GameObject* owner = nullptr;
  BehaviourTree* tree = nullptr;
};

TEST_F(BehaviourTreeTest, SequencesAndSelectorsStopAtTheFirstDecidingChild) {
  struct Case {
    const char* type;
    const char* first;
    const char* second;
    TaskStatus expected;
    std::vector<std::string> ran;
  };
  // Every step ends at once, so one Tick settles each case: when a child ends without deciding,
  // the next one starts in the same tick. A failure stops a sequence and a success stops a
  // selector, and then nothing of b appears in the log.
  const Case cases[] = {
      {"sequence", "success", "success", TaskStatus::Success, L({"start a", "tick a", "end a", "start b", "tick b", "end b"})},
      {"sequence", "failure", "success", TaskStatus::Failure, L({"start a", "tick a", "end a"})},
      {"sequence", "success", "failure", TaskStatus::Failure, L({"start a", "tick a", "end a", "start b", "tick b", "end b"})},
      {"selector", "success", "success", TaskStatus::Success, L({"start a", "tick a", "end a"})},
      {"selector", "failure", "success", TaskStatus::Success, L({"start a", "tick a", "end a", "start b", "tick b", "end b"})},
      {"selector", "failure", "failure", TaskStatus::Failure, L({"start a", "tick a", "end a", "start b", "tick b", "end b"})},
  };
  for (const Case& c : cases) {
    Load({{"type", c.type}, {"children", {StepNode("a", 0, c.first), StepNode("b", 0, c.second)}}});
    // Drops the lines of the previous case, so the comparison covers this tree alone.
    log.clear();
    EXPECT_EQ(tree->Tick(0.1f), c.expected) << c.type << " " << c.first << " " << c.second;
    EXPECT_EQ(log, c.ran) << c.type << " " << c.first << " " << c.second;
  }
}

TEST_F(BehaviourTreeTest, ARunningChildIsResumedWithoutRunningTheEarlierOnesAgain) {
  // Step b has ticks = 2, so it runs on for two ticks and ends in the third, while a is finished
  // in the first.
  Load({{"type", "sequence"}, {"children", {StepNode("a"), StepNode("b", 2)}}});
  EXPECT_EQ(Ticks(1), L({"start a", "tick a", "end a", "start b", "tick b"}));
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Running);
  EXPECT_EQ(Ticks(1), L({"tick b"}));
  EXPECT_EQ(Ticks(1), L({"tick b", "end b"}));
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Success);
  // The finished tree starts afresh at the next tick.
  EXPECT_EQ(Ticks(1), L({"start a", "tick a", "end a", "start b", "tick b"}));
}

TEST_F(BehaviourTreeTest, AReactiveSelectorCutsOffTheRunningChildWhenAnEarlierOneDecides) {
  // Chase sits behind the "near" check in an inner reactive sequence, and patrol is the fallback.
  // With 100 ticks each, neither ends on its own during the test, so any change comes from the
  // condition.
  const json root = {{"type", "selector"},
                     {"reactive", true},
                     {"children", {{{"type", "sequence"}, {"reactive", true}, {"children", {Flag("near"), StepNode("chase", 100)}}},
                                   StepNode("patrol", 100)}}};
  Load(root, {{"near", {{"type", "bool"}}}});
  // "near" is declared without a value and reads as false, so the inner sequence fails and patrol
  // runs.
  EXPECT_EQ(Ticks(2), L({"start patrol", "tick patrol", "tick patrol"}));
  tree->blackboard().SetBool("near", true);
  // The selector knows that the earlier branch has taken over only after running it, so chase
  // starts and ticks before patrol is aborted.
  EXPECT_EQ(Ticks(1), L({"start chase", "tick chase", "abort patrol"}));
  // The condition is evaluated again, but chase is resumed and not started a second time.
  EXPECT_EQ(Ticks(1), L({"tick chase"}));
  tree->blackboard().SetBool("near", false);
  // Here the order is reversed: the inner sequence aborts chase as its condition fails, and only
  // then does the selector move on to patrol.
  EXPECT_EQ(Ticks(1), L({"abort chase", "start patrol", "tick patrol"}));

  // Not reactive: the running patrol goes on whatever the condition says.
  json plain = root;
  plain["reactive"] = false;
  Load(plain, {{"near", {{"type", "bool"}}}});
  // "near" is still false from above, so this tick leaves patrol running before the flag turns
  // true.
  Ticks(1);
  tree->blackboard().SetBool("near", true);
  EXPECT_EQ(Ticks(1), L({"tick patrol"}));
}

TEST_F(BehaviourTreeTest, AReactiveSequenceChecksItsConditionEveryTick) {
  Load({{"type", "sequence"}, {"reactive", true}, {"children", {Flag("go"), StepNode("work", 100)}}},
       {{"go", {{"type", "bool"}, {"value", true}}}});
  EXPECT_EQ(Ticks(2), L({"start work", "tick work", "tick work"}));
  tree->blackboard().SetBool("go", false);
  // The cut-off step logs "abort" with neither a tick nor an "end", and the sequence itself
  // reports Failure.
  EXPECT_EQ(Ticks(1), L({"abort work"}));
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Failure);
}

TEST_F(BehaviourTreeTest, ParallelPoliciesDecideAndAbortTheRest) {
  struct Case {
    const char* policy;
    int aTicks;
    const char* aResult;
    int bTicks;
    const char* bResult;
    TaskStatus expected;
    int ticks;  // ticks until it decides
    bool bAborted;
  };
  // In the first row a ends in tick 1, but "all" waits for b, which needs 2 + 1 = 3 ticks. In the
  // second, one failure is enough to settle "all" and b is cut off. In the third, a succeeds in
  // tick 2 and settles "one". In the last, "one" can fail only after both have failed, in tick 3.
  const Case cases[] = {
      {"all", 0, "success", 2, "success", TaskStatus::Success, 3, false},
      {"all", 0, "failure", 5, "success", TaskStatus::Failure, 1, true},
      {"one", 1, "success", 5, "success", TaskStatus::Success, 2, true},
      {"one", 0, "failure", 2, "failure", TaskStatus::Failure, 3, false},
  };
  for (const Case& c : cases) {
    Load({{"type", "parallel"},
          {"policy", c.policy},
          {"children", {StepNode("a", c.aTicks, c.aResult), StepNode("b", c.bTicks, c.bResult)}}});
    tree->restartWhenComplete = false;
    log.clear();
    // Counts the ticks that returned Running. The deciding tick is not counted, hence n + 1 below,
    // and the cap of 20 keeps a tree that never decides from hanging the test.
    int n = 0;
    while (tree->Tick(0.1f) == TaskStatus::Running && n < 20) ++n;
    EXPECT_EQ(n + 1, c.ticks) << c.policy << " " << c.aResult;
    EXPECT_EQ(tree->lastStatus(), c.expected) << c.policy << " " << c.aResult;
    EXPECT_EQ(std::find(log.begin(), log.end(), "abort b") != log.end(), c.bAborted) << c.policy << " " << c.aResult;
  }
}

TEST_F(BehaviourTreeTest, DecoratorsInvertAndRepeatOneRunPerTick) {
  Load({{"type", "inverter"}, {"child", StepNode("a", 0, "failure")}});
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Success);
  // Running passes through the inverter unchanged; only the final success of the second tick is
  // turned into Failure.
  Load({{"type", "inverter"}, {"child", StepNode("a", 1)}});
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Running);
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Failure);

  // An instant child repeated three times takes three ticks, never a loop inside one tick.
  Load({{"type", "repeat"}, {"count", 3}, {"child", StepNode("a", 0, "failure")}});
  EXPECT_EQ(Ticks(1), L({"start a", "tick a", "end a"}));
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Running);
  // These are the second and third runs. The child fails each time, yet without "stopOnFailure" a
  // failure counts as a finished run, so the repeat ends in Success.
  Ticks(2);
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Success);

  // Without a "count" the repeat has no end of its own, so it is still Running after 50 ticks.
  Load({{"type", "repeat"}, {"child", StepNode("a")}});
  for (int i = 0; i < 50; ++i) EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Running);

  Load({{"type", "repeat"}, {"stopOnFailure", true}, {"child", StepNode("a", 0, "failure")}});
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Failure);
}

TEST_F(BehaviourTreeTest, AWaitCountsTreeTimeFromItsEntry) {
  // The duration comes from the variable "pause" and not from a literal. Steps of 0.25 are exact
  // in binary, so 0.25 + 0.5 meets 0.75 without rounding.
  Load({{"type", "sequence"}, {"children", {{{"type", "wait"}, {"seconds", {{"var", "pause"}}}}, StepNode("after")}}},
       {{"pause", {{"type", "number"}, {"value", 0.5}}}});
  tree->restartWhenComplete = false;
  // Entered at the first tick (tree time 0.25): still waiting at 0.5, done at 0.75.
  EXPECT_EQ(tree->Tick(0.25f), TaskStatus::Running);
  EXPECT_EQ(tree->Tick(0.25f), TaskStatus::Running);
  log.clear();
  tree->Tick(0.25f);
  EXPECT_EQ(log, L({"start after", "tick after", "end after"}));
  EXPECT_EQ(tree->lastStatus(), TaskStatus::Success);

  // A wait of zero is over on entry, even in a tick that adds no time.
  Load({{"type", "wait"}, {"seconds", 0}});
  EXPECT_EQ(tree->Tick(0.0f), TaskStatus::Success);
}

TEST_F(BehaviourTreeTest, VariablesStartFromTheDocumentAndReadThroughParameters) {
  // Starting values the probe cannot produce here: it would write -2 for a missing distance and 0
  // for missing points, so -1 or 99 would show that it never ran.
  double seenDistance = -1;
  size_t seenPoints = 99;
  BehaviourTasks::RegisterActionFn("Probe", [&](TaskContext& c) {
    seenDistance = c.Number("distance", -2);
    const ObjectList* points = c.Objects("points");
    seenPoints = points ? points->size() : 0;
    return c.Object("target") ? TaskStatus::Success : TaskStatus::Failure;
  });
  // A parameter of the form {"var": name} is looked up on the blackboard at each read, so the
  // values set later in the test reach the probe without loading the tree again.
  const json probe = {{"type", "action"},
                      {"name", "Probe"},
                      {"params", {{"distance", {{"var", "range"}}}, {"points", {{"var", "wayPoints"}}}, {"target", {{"var", "target"}}}}}};
  tree->blackboard().SetNumber("range", 7);  // set by code before the tree: kept
  Load(probe, {{"range", {{"type", "number"}, {"value", 12}}},
               {"wayPoints", {{"type", "objects"}}},
               {"target", {{"type", "object"}}}});
  // "target" is declared but holds no object yet, so the probe fails. "wayPoints" has no list
  // either and is counted as 0 points.
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Failure);
  EXPECT_EQ(seenDistance, 7);
  EXPECT_EQ(seenPoints, 0u);

  GameObject* target = GameObject::Create("Target");
  tree->blackboard().SetObject("target", target);
  tree->blackboard().SetObjects("wayPoints", {GameObject::Create("P0"), GameObject::Create("P1")});
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Success);
  EXPECT_EQ(seenPoints, 2u);

  Destroy(target);
  // Running a frame lets the requested destruction take effect. The frame loop ticks the tree too,
  // so the check relies on the explicit Tick that follows.
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(tree->Tick(0.1f), TaskStatus::Failure) << "a destroyed object reads as absent";
  // Only the value is gone; the variable keeps its declared type.
  EXPECT_EQ(tree->blackboard().TypeOf("target"), BlackboardType::Object);
  EXPECT_EQ(tree->blackboard().Number("wayPoints"), nullptr) << "another type reads as missing";
}

TEST_F(BehaviourTreeTest, BadDocumentsNameTheirFault) {
  struct Case {
    json doc;
    const char* says;
  };
  // Each text is a fragment that the error must contain. SetUp has registered "Step", so
  // StepNode("a") is valid and the fault lies in what surrounds it. A bad child is reported by its
  // place, as in root.children[1], and an unknown key is an error, not something skipped over.
  const Case cases[] = {
      {{{"root", {{"type", "loop"}}}}, "unknown node type \"loop\""},
      {{{"root", {{"type", "action"}, {"name", "Fly"}}}}, "no action is registered as \"Fly\""},
      {{{"root", {{"type", "sequence"}, {"children", json::array()}}}}, "non-empty \"children\""},
      {{{"root", {{"type", "repeat"}, {"count", 0}, {"child", StepNode("a")}}}}, "\"count\""},
      {{{"root", {{"type", "sequence"}, {"children", {StepNode("a"), {{"type", "wait"}}}}}}}, "root.children[1]: needs \"seconds\""},
      {{{"root", StepNode("a")}, {"variables", {{"x", {{"type", "colour"}}}}}}, "variable \"x\": unknown type"},
      {{{"root", {{"type", "inverter"}, {"child", StepNode("a")}, {"children", 1}}}}, "unknown key \"children\""},
      {{{"variables", json::object()}}, "no \"root\""},
  };
  for (const Case& c : cases) {
    auto r = BehaviourTreeAsset::Parse(c.doc, "bad");
    EXPECT_FALSE(r) << c.doc.dump();
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  // The explicit string_view selects the overload that parses text; a bare literal could also
  // convert to a json string. A failed registration leaves nothing under the name, so Find gives
  // null and SetTree returns false.
  EXPECT_FALSE(BehaviourTreeAsset::Register("bad", std::string_view("{not json")));
  EXPECT_EQ(BehaviourTreeAsset::Find("bad"), nullptr);
  EXPECT_FALSE(tree->SetTree("bad"));
}

TEST_F(BehaviourTreeTest, TheSystemTicksEnabledTreesOncePerFrameAndPausesDisabledOnes) {
  int ticks = 0;
  BehaviourTasks::RegisterActionFn("Count", [&](TaskContext&) {
    ++ticks;
    return TaskStatus::Running;
  });
  ASSERT_TRUE(BehaviourTreeAsset::Register("counter", json{{"root", {{"type", "action"}, {"name", "Count"}}}}));
  ASSERT_TRUE(tree->SetTree("counter"));
  // Nothing here calls Tick directly, so a count of 3 after three frames comes from the frame loop
  // alone.
  for (int i = 0; i < 3; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(ticks, 3);
  tree->setEnabled(false);
  Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(ticks, 3);
  tree->setEnabled(true);
  // The second way to pause: the component is enabled again, but its object is inactive.
  owner->SetActive(false);
  Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(ticks, 3);
  owner->SetActive(true);
  Engine::Get().Frame(1.0f / 60);
  // Frames missed during the pauses are not made up: one more frame adds one tick, 3 + 1 = 4.
  EXPECT_EQ(ticks, 4);
  // Switching off and on twice must not leave the tree listed twice, or it would tick more than
  // once a frame.
  EXPECT_EQ(BehaviourTreeSystem::Get().count(), 1u);
}

}  // namespace
}  // namespace engine
