// Delayed calls by name, timed sequences and the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

class Caller : public Behaviour {
 public:
  int calls = 0;
  // Registered in the constructor, so the name is known before anything can call Invoke.
  Caller() { RegisterMessage("Ping", [this] { ++calls; }); }
};

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Steps whole frames in unscaled seconds. Adding 0.5 rounds the count, because a quotient such
  // as 0.45 / 0.01 may fall just under 45 and would be cut to 44.
  static void Run(float seconds, float dt = 0.01f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Engine::Get().Frame(dt);
  }
};

TEST_F(TimingTest, InvokeRunsOnceAfterItsDelay) {
  auto* c = GameObject::Create("a")->AddComponent<Caller>();
  c->Invoke("Ping", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  Run(0.45f);
  EXPECT_EQ(c->calls, 0);
  // Brings the total to 0.55, just past the delay of 0.5.
  Run(0.1f);
  EXPECT_EQ(c->calls, 1);
  Run(1.0f);
  EXPECT_EQ(c->calls, 1);
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(TimingTest, InvokeRepeatingRepeatsUntilCancelled) {
  auto* c = GameObject::Create("a")->AddComponent<Caller>();
  c->InvokeRepeating("Ping", 0.1f, 0.2f);
  Run(1.0f);  // 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(c->calls, 5);
  c->CancelInvoke("Ping");
  Run(1.0f);
  EXPECT_EQ(c->calls, 5);
}

TEST_F(TimingTest, DelayedCallsOfDisabledOrDestroyedComponentsDoNotRun) {
  auto* go = GameObject::Create("a");
  auto* disabled = go->AddComponent<Caller>();
  auto* cancelled = go->AddComponent<Caller>();
  auto* other = GameObject::Create("b");
  Ref<Caller> destroyed(other->AddComponent<Caller>());
  disabled->Invoke("Ping", 0.1f);
  cancelled->Invoke("Ping", 0.1f);
  // The longer delay leaves the call still pending when the object is destroyed.
  destroyed->Invoke("Ping", 0.2f);
  disabled->setEnabled(false);
  // Without a name, all of the component's pending calls are dropped.
  cancelled->CancelInvoke();
  Destroy(other);
  Run(0.5f);
  EXPECT_EQ(disabled->calls, 0);
  EXPECT_EQ(cancelled->calls, 0);
  EXPECT_FALSE(destroyed);
  disabled->setEnabled(true);
  Run(0.5f);
  EXPECT_EQ(disabled->calls, 0) << "a call missed while disabled is dropped, not replayed";
}

TEST_F(TimingTest, InvokeOfAnUnknownNameIsLoggedAndSkipped) {
  // Capture starts before the call, so the message is caught whether it is logged at once or when
  // the call comes due.
  Log::StartCapture();
  auto* c = GameObject::Create("a")->AddComponent<Caller>();
  c->Invoke("Nope", 0.0f);
  Run(0.05f);
  EXPECT_TRUE(Log::Contains("Nope"));
  Log::StopCapture();
}

// The sequences write to steps through this, so none may resume after the component is gone.
class Sequencer : public Behaviour {
 public:
  std::vector<std::string> steps;
  Coroutine GameWait() {
    steps.push_back("begin");
    co_await WaitForSeconds(1.0f);
    steps.push_back("after 1s game");
  }
  Coroutine RealWait() {
    co_await WaitForSecondsRealtime(1.0f);
    steps.push_back("after 1s real");
  }
  Coroutine Frames() {
    co_await NextFrame();
    steps.push_back("next frame");
  }
  // The flag is read through its pointer at each check, so it has to outlive the wait.
  Coroutine UntilFlag(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    steps.push_back("flag");
  }
  Coroutine Parent() {
    // Starts the child and resumes only after the child has finished, so its steps come before
    // "child done".
    co_await StartCoroutine(GameWait());
    steps.push_back("child done");
  }
};

TEST_F(TimingTest, ASequenceRunsAtOnceToItsFirstWait) {
  auto* s = GameObject::Create("a")->AddComponent<Sequencer>();
  // The body runs inside StartCoroutine up to its first co_await, so "begin" is there before any
  // frame.
  s->StartCoroutine(s->GameWait());
  EXPECT_EQ(s->steps, std::vector<std::string>{"begin"});
}

TEST_F(TimingTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsDoNot) {
  auto* s = GameObject::Create("a")->AddComponent<Sequencer>();
  s->StartCoroutine(s->GameWait());
  s->StartCoroutine(s->RealWait());
  Time::setTimeScale(0.0f);
  // Two unscaled seconds are enough for the real-time wait, while game time does not move at all.
  Run(2.0f);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after 1s real"}));
  Time::setTimeScale(1.0f);
  // The game wait still needs its whole second; the extra 0.05 absorbs rounding in the summed
  // frame times.
  Run(1.05f);
  EXPECT_EQ(s->steps.back(), "after 1s game");
}

TEST_F(TimingTest, NextFrameUntilAndNestedSequences) {
  auto* s = GameObject::Create("a")->AddComponent<Sequencer>();
  bool flag = false;
  s->StartCoroutine(s->Frames());
  s->StartCoroutine(s->UntilFlag(&flag));
  // Both sequences wait before their first entry, so starting them logs nothing.
  EXPECT_EQ(s->steps.size(), 0u);
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(s->steps, std::vector<std::string>{"next frame"});
  flag = true;
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(s->steps.back(), "flag");
  s->steps.clear();
  s->StartCoroutine(s->Parent());
  Run(1.1f);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after 1s game", "child done"}));
}

TEST_F(TimingTest, SequencesStopWithTheirObjectOrWhenAsked) {
  auto* go = GameObject::Create("a");
  auto* s = go->AddComponent<Sequencer>();
  auto h = s->StartCoroutine(s->GameWait());
  s->StopCoroutine(h);
  // Stopping a sequence also marks its handle as done, so the handle does not look like one still
  // waiting.
  EXPECT_TRUE(h.done());
  s->StartCoroutine(s->GameWait());
  go->SetActive(false);  // deactivation stops sequences
  // Reactivation does not bring back the stopped sequence.
  go->SetActive(true);
  s->StartCoroutine(s->GameWait());
  s->StopAllCoroutines();
  Run(2.0f);
  // One "begin" from each of the three starts, and no later entry, since each was stopped by a
  // different means before its wait ended.
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "begin", "begin"}));

  Ref<Sequencer> gone(s);
  s->StartCoroutine(s->GameWait());
  Destroy(go);
  Run(2.0f);
  EXPECT_FALSE(gone);
  // Destroyed objects must leave no sequence behind in the engine.
  EXPECT_EQ(Engine::Get().coroutineCount(), 0u);
}

TEST_F(TimingTest, ASequenceOnAnInactiveObjectDoesNotStart) {
  auto* go = GameObject::Create("a");
  auto* s = go->AddComponent<Sequencer>();
  go->SetActive(false);
  // The handle comes back already done and the body has not run, not even up to its first wait.
  auto h = s->StartCoroutine(s->GameWait());
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(s->steps.empty());
}

TEST_F(TimingTest, TimeScaleScalesGameTimeAndFixedSteps) {
  struct Stepper : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* st = GameObject::Create("a")->AddComponent<Stepper>();
  Time::setTimeScale(0.5f);
  Run(1.0f);
  EXPECT_NEAR(Time::time(), 0.5f, 0.011f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 0.011f);
  // Half a second of game time gives 25 steps of 0.02 s; one step either way allows for rounding
  // in the accumulated time.
  EXPECT_NEAR(st->steps, 25, 1);
  Time::setTimeScale(0.0f);
  int before = st->steps;
  // Frames go on at scale zero, but no game time builds up for a fixed step.
  Run(1.0f);
  EXPECT_EQ(st->steps, before);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
}

}  // namespace
