// The animator's state machine: transitions, scripts, events, layers and time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Drives animators built from one JSON controller through real engine frames of kDt and checks
// which state each layer is in. A test sets a parameter or calls Play, then runs frames, because
// the change takes effect in the next update and not in the call. State scripts report into the
// global g_scripts, and timed events land in the Receiver on the animated object. The fixture
// clears the global registries and builds a fresh object for each test. Most expected values are
// frame counts turned into normalized time, so they depend on kDt and on the state lengths in the
// JSON.
constexpr float kDt = 1.0f / 60.0f;

// What the probes with one key have seen. updateSawSelfTransition gets one entry per update, so
// its length counts updates as well as holding their answers.
struct ScriptLog {
  int enters = 0, exits = 0, updates = 0;
  std::vector<float> enterTimes;
  std::vector<bool> updateSawSelfTransition;
};
// Global because the tests hold no pointer to the Probe objects. Two animators whose probes share
// a key add to the same entry.
std::map<std::string, ScriptLog> g_scripts;

// Counts its calls under the name given in its params.
class Probe : public StateMachineBehaviour {
 public:
  // The returned text is the error, and an empty one means the parameters were accepted. Without a
  // key the calls could not be told apart, so a missing one is refused.
  std::string Configure(const nlohmann::json& params) override {
    key_ = params.value("key", "");
    return key_.empty() ? "needs a \"key\"" : "";
  }
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
    g_scripts[key_].enters++;
    g_scripts[key_].enterTimes.push_back(info.normalizedTime);
  }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int layer) override {
    g_scripts[key_].updates++;
    g_scripts[key_].updateSawSelfTransition.push_back(a.IsNextStateSame(layer));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { g_scripts[key_].exits++; }

 private:
  std::string key_;
};

// Removes its object at once when its state starts.
class Vanish : public StateMachineBehaviour {
 public:
  // This destroys the object that owns the calling animator, so nothing after it may use a.
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { DestroyImmediate(&a.gameObject()); }
};

// Like the crocodile's swim state: weights layer 1 while it plays.
class SwimLayer : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 0.35f); }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 0.0f); }
};

// Receives animation events on the animated object.
class Receiver : public Component {
 public:
  // got and args grow together: the same index in both belongs to the same event.
  std::vector<std::string> got;
  std::vector<MessageArg> args;
  AnimatorController::Ptr swapOnStep;  // swaps the animator's controller from inside an event
  bool vanishOnStep = false;           // removes the object at once from inside an event
  void Awake() override {
    for (const char* m : {"Footstep", "Once", "Hit", "Start"})
      RegisterMessage(m, [this, m](const MessageArg& a) {
        got.push_back(m);
        args.push_back(a);
        // The event is recorded before the swap or the removal, so counts include the one that
        // caused it.
        if (swapOnStep && got.back() == "Footstep") GetComponent<Animator>()->SetController(swapOnStep);
        // Kept last, because the receiver and the lambda running here may be gone afterwards.
        if (vanishOnStep && got.back() == "Footstep") DestroyImmediate(&gameObject());
      });
  }
  int count(const std::string& m) const { return static_cast<int>(std::count(got.begin(), got.end(), m)); }
};

// Idle is the hub of the base layer. At 60 frames a second a 1 s state passes in 60 frames and a
// 0.5 s state in 30, which is where the frame counts in the tests come from. The any-state
// transition to Hit is the one with a duration, so it fades while the others switch within one
// frame. Gone runs Vanish, which removes the object on entry.
constexpr const char* kCrocodile = R"({
  "parameters": [
    {"name": "Walk", "type": "bool"},
    {"name": "Swim", "type": "bool"},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Mode", "type": "int"},
    {"name": "GetHit", "type": "trigger"},
    {"name": "Jump", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base Layer", "default": "Idle", "states": [
      {"name": "Idle", "length": 2.0, "loop": true,
       "transitions": [
         {"to": "Walk", "conditions": [{"param": "Walk", "mode": "true"}]},
         {"to": "Swim", "conditions": [{"param": "Swim", "mode": "true"}]},
         {"to": "Run", "conditions": [{"param": "Speed", "mode": "greater", "value": 2.0}]},
         {"to": "Attack", "conditions": [{"param": "Mode", "mode": "equals", "value": 3}]},
         {"to": "Gone", "conditions": [{"param": "Mode", "mode": "equals", "value": 9}]}
       ]},
      {"name": "Gone", "length": 1.0, "scripts": ["Vanish"]},
      {"name": "Walk", "length": 1.0, "loop": true, "tag": "Moving",
       "scripts": [{"name": "Probe", "params": {"key": "walk"}}],
       "events": [{"time": 0.5, "message": "Footstep", "int": 7},
                  {"time": 0.25, "message": "Once", "oncePerEntry": true}],
       "transitions": [
         {"to": "Idle", "conditions": [{"param": "Walk", "mode": "false"}]},
         {"to": "Jump", "conditions": [{"param": "Jump"}]}
       ]},
      {"name": "Run", "length": 0.5, "loop": true,
       "transitions": [{"to": "Idle", "conditions": [{"param": "Speed", "mode": "less", "value": 1.0}]}]},
      {"name": "Jump", "length": 0.5,
       "transitions": [{"to": "Walk", "exitTime": 1.0}]},
      {"name": "Swim", "length": 1.0, "loop": true, "scripts": ["SwimLayer"],
       "transitions": [{"to": "Idle", "exitTime": 0.5, "conditions": [{"param": "Swim", "mode": "false"}]}]},
      {"name": "Attack", "length": 0.5, "events": [{"time": 0.0, "message": "Start"}],
       "transitions": [{"to": "Idle", "exitTime": 1.0}]},
      {"name": "Hit", "length": 1.0, "loop": true,
       "scripts": [{"name": "Probe", "params": {"key": "hit"}}],
       "events": [{"time": 0.5, "message": "Hit", "oncePerEntry": true}],
       "transitions": [{"to": "Idle", "exitTime": 3.0}]}
    ],
    "anyState": [
      {"to": "Hit", "conditions": [{"param": "GetHit"}], "duration": 0.2}
    ]},
    {"name": "Upper", "weight": 0.0, "states": [
      {"name": "Empty", "length": 1.0, "loop": true},
      {"name": "Wave", "length": 1.0}
    ]}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The script names must be registered before a controller that uses them is put on the animator.
  // A failed ASSERT here keeps the test body from running with half-built objects.
  void SetUp() override {
    Engine::Reset();
    g_scripts.clear();
    StateScripts::Clear();
    AnimatorController::Clear();
    StateScripts::Register<Probe>("Probe");
    StateScripts::Register<SwimLayer>("SwimLayer");
    StateScripts::Register<Vanish>("Vanish");
    auto r = AnimatorController::Register("crocodile", std::string_view(kCrocodile));
    ASSERT_TRUE(r) << r.error;
    go = GameObject::Create("Croc");
    receiver = go->AddComponent<Receiver>();
    anim = go->AddComponent<Animator>();
    ASSERT_TRUE(anim->SetController("crocodile"));
  }
  void TearDown() override { Engine::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
  }
  // During a fade the current state is still the one being left; the target is read with
  // GetNextAnimatorStateInfo.
  bool In(const char* state, int layer = 0) { return anim->GetCurrentAnimatorStateInfo(layer).IsName(state); }

  // Plain pointers that dangle once the object is destroyed or the engine is reset, so tests that
  // do either must not read them afterwards.
  GameObject* go = nullptr;
  Receiver* receiver = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTransitionsOnABool) {
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(In("Base Layer.Idle"));
  Frames(3);
  EXPECT_TRUE(In("Idle"));
  anim->SetBool("Walk", true);
  Frames(1);
  EXPECT_TRUE(In("Walk"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Moving"));
  // A parameter can be addressed by the hash of its name as well as by the name.
  anim->SetBool(Animator::StringToHash("Walk"), false);
  Frames(1);
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, NumericConditionsFollowTheirThresholds) {
  // Idle goes to Run above 2.0 and Run goes back below 1.0, both strictly. Speeds from 1.0 to 2.0
  // keep whichever of the two states is playing.
  anim->SetFloat("Speed", 2.0f);  // not greater than 2
  Frames(2);
  EXPECT_TRUE(In("Idle"));
  anim->SetFloat("Speed", 2.5f);
  Frames(1);
  EXPECT_TRUE(In("Run"));
  anim->SetFloat("Speed", 0.5f);
  Frames(1);
  EXPECT_TRUE(In("Idle"));
  anim->SetInteger("Mode", 2);
  Frames(1);
  EXPECT_TRUE(In("Idle"));
  anim->SetInteger("Mode", 3);
  Frames(1);
  EXPECT_TRUE(In("Attack"));
}

TEST_F(AnimatorTest, ScriptsEnterAndExitOncePerEntry) {
  anim->SetBool("Walk", true);
  Frames(30);
  EXPECT_EQ(g_scripts["walk"].enters, 1);
  EXPECT_EQ(g_scripts["walk"].exits, 0);
  // One of the 30 frames enters the state; the bound is loose and only shows that updates keep
  // coming.
  EXPECT_GT(g_scripts["walk"].updates, 20);
  anim->SetBool("Walk", false);
  Frames(5);
  EXPECT_EQ(g_scripts["walk"].exits, 1);
  anim->SetBool("Walk", true);
  Frames(5);
  EXPECT_EQ(g_scripts["walk"].enters, 2);
  EXPECT_EQ(g_scripts["walk"].exits, 1);
}

TEST_F(AnimatorTest, TimedEventsFireOncePerLoopOrOncePerEntry) {
  anim->SetBool("Walk", true);
  Frames(1);  // enters Walk; it starts advancing next frame
  Frames(192);  // 3.2 loops of the 1 s walk
  // The footstep at 0.5 is passed at 0.5, 1.5 and 2.5 loops, and 3.2 ends before 3.5. The other
  // event fires at 0.25 of the first loop and not again until Walk is entered anew.
  EXPECT_EQ(receiver->count("Footstep"), 3);
  EXPECT_EQ(receiver->count("Once"), 1);
  ASSERT_FALSE(receiver->args.empty());
  // The last event was the footstep at 2.5, so its int argument is at the back. std::get throws if
  // the argument has another type.
  EXPECT_EQ(std::get<int>(receiver->args.back()), 7);

  anim->SetBool("Walk", false);
  Frames(2);
  anim->SetBool("Walk", true);
  // 20 frames are 0.33 of the loop: past the event at 0.25 but short of the footstep at 0.5, whose
  // count therefore stays at 3.
  Frames(1 + 20);  // a quarter second into the new entry
  EXPECT_EQ(receiver->count("Once"), 2);
  EXPECT_EQ(receiver->count("Footstep"), 3);
}

TEST_F(AnimatorTest, AnEventAtTimeZeroFiresOnEntry) {
  anim->Play("Attack");
  Frames(1);
  EXPECT_EQ(receiver->count("Start"), 1);
  Frames(10);
  EXPECT_EQ(receiver->count("Start"), 1);
}

TEST_F(AnimatorTest, ExitTimeEndsAOneShotStateOnTime) {
  anim->Play("Attack");  // 0.5 s, back to Idle at its end
  Frames(29);
  EXPECT_TRUE(In("Attack"));
  // A state started by Play already advances in its first frame, so 29 frames give 29/30, about
  // 0.967, and the 30th reaches the exit time. A state entered through a condition starts
  // advancing one frame later.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 29 * kDt / 0.5f, 1e-4);
  Frames(1);
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForTheNextPass) {
  anim->SetBool("Swim", true);
  Frames(1);
  ASSERT_TRUE(In("Swim"));
  // The exit time was crossed while Swim was still true, so the condition blocked it. With Swim
  // false, 42 + 47 = 89 frames make 1.483 loops, still before the next crossing at 1.5; 91 frames
  // make 1.517, just past it.
  Frames(42);  // 0.7 of the loop: past this loop's 0.5
  anim->SetBool("Swim", false);
  Frames(47);  // 1.48: the next 0.5 has not come
  EXPECT_TRUE(In("Swim"));
  Frames(2);  // 1.5
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionConsumesIt) {
  anim->SetTrigger("Jump");  // only Walk listens to it
  Frames(5);
  EXPECT_TRUE(In("Idle"));
  // GetBool also reads a trigger, which shows here that it is still pending.
  EXPECT_TRUE(anim->GetBool("Jump"));
  anim->SetBool("Walk", true);
  Frames(1);
  EXPECT_TRUE(In("Walk"));
  Frames(1);
  EXPECT_TRUE(In("Jump"));
  EXPECT_FALSE(anim->GetBool("Jump"));
  // Jump lasts 30 frames, and the 31st would leave Walk again if the trigger were still set.
  Frames(31);  // the jump's exit time returns to Walk, and the used trigger does not fire again
  EXPECT_TRUE(In("Walk"));

  // No frame runs between the two calls, so no transition can see the trigger.
  anim->SetTrigger("Jump");
  anim->ResetTrigger("Jump");
  Frames(3);
  EXPECT_TRUE(In("Walk"));
}

TEST_F(AnimatorTest, AnyStateReentryIsSeenAsTheSameStateDuringItsFade) {
  anim->SetTrigger("GetHit");
  Frames(1);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Hit"));
  EXPECT_FALSE(anim->IsNextStateSame(0));
  // 0.2 s are 12 frames, counted after the one that started the fade. The script was entered once
  // for the whole fade, not again at its end.
  Frames(12);  // the 0.2 s fade is over
  EXPECT_FALSE(anim->IsInTransition(0));
  ASSERT_TRUE(In("Hit"));
  EXPECT_EQ(g_scripts["hit"].enters, 1);

  Frames(30);  // past 0.5: the hit message went out once
  EXPECT_EQ(receiver->count("Hit"), 1);
  anim->SetTrigger("GetHit");
  Frames(1);
  // Hit is now both the state being left and the one being entered. The new pass starts at time 0
  // and counts as a second entry.
  EXPECT_TRUE(anim->IsNextStateSame(0));
  EXPECT_EQ(g_scripts["hit"].enters, 2);
  EXPECT_FLOAT_EQ(g_scripts["hit"].enterTimes.back(), 0.0f);
  // Drops the answers from before the re-entry, which were false. The six frames below then add
  // two each, and comparing with twelve true values checks the number of updates too.
  g_scripts["hit"].updateSawSelfTransition.clear();
  Frames(6);
  // Both the leaving and the entering pass update, and both see the re-entry.
  EXPECT_EQ(g_scripts["hit"].updateSawSelfTransition, std::vector<bool>(12, true));
  Frames(6);
  EXPECT_FALSE(anim->IsInTransition(0));
  // The pass that was left has exited; the new one is still playing.
  EXPECT_EQ(g_scripts["hit"].exits, 1);
  Frames(30);
  EXPECT_EQ(receiver->count("Hit"), 2);  // once per entry
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
  anim->SetBool("Walk", true);
  Frames(10);
  anim->Play("Walk");
  Frames(1);
  EXPECT_EQ(g_scripts["walk"].enters, 1);
  // The first of the 11 frames entered Walk and the other 10 advanced it, so Play without a time
  // changed nothing. With an explicit time of 0 it restarts the state, with an exit, an entry and
  // one frame of progress.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 10 * kDt, 1e-4);
  anim->Play("Walk", 0, 0.0f);
  Frames(1);
  EXPECT_EQ(g_scripts["walk"].enters, 2);
  EXPECT_EQ(g_scripts["walk"].exits, 1);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, kDt, 1e-4);
}

TEST_F(AnimatorTest, CrossFadeRunsForItsDuration) {
  anim->CrossFadeInFixedTime("Walk", 0.25f);  // starts fading in the next update
  Frames(1);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
  Frames(13);
  EXPECT_TRUE(anim->IsInTransition(0));
  // 0.25 s are 15 frames. The first frame already counts towards the fade, so after 1 + 13 it
  // stands at 14/15, about 0.933, and one more frame ends it.
  EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).normalizedTime, 14 * kDt / 0.25f, 1e-3);
  Frames(1);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_TRUE(In("Walk"));
  EXPECT_EQ(g_scripts["walk"].enters, 1);
}

TEST_F(AnimatorTest, LayersHaveTheirOwnStatesAndWeights) {
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
  // No layer is given, so the state is searched for by name, and the base layer stays in Idle.
  anim->Play("Wave");  // found on layer 1
  Frames(1);
  EXPECT_TRUE(In("Wave", 1));
  EXPECT_TRUE(In("Idle", 0));

  anim->SetBool("Swim", true);
  Frames(1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.35f);
  anim->SetBool("Swim", false);
  // Swim leaves at 0.5 of its loop, about 30 frames on, so 60 are ample. Its exit script then sets
  // the weight back to 0.
  Frames(60);
  EXPECT_TRUE(In("Idle"));
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
  // Weights above 1 are cut to 1.
  anim->SetLayerWeight(1, 3.0f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, FollowsGameTimeAndItsOwnSpeed) {
  anim->SetBool("Walk", true);
  Frames(1);
  Time::setTimeScale(0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Time::setTimeScale(0.5f);
  Frames(30);
  // 30 frames at half speed add 0.25. At speed 2 the next 30 add a whole loop and give 1.25, so
  // normalizedTime counts past 1 and does not wrap.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
  Time::setTimeScale(1.0f);
  anim->speed = 2.0f;
  Frames(30);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-4);

  anim->speed = 1.0f;
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::setTimeScale(0.0f);
  // Unscaled time ignores the zero time scale, so 15 frames add 0.25 and give 1.5.
  Frames(15);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4);
  Time::setTimeScale(1.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorOrHiddenObjectPauses) {
  anim->SetBool("Walk", true);
  Frames(1);
  anim->setEnabled(false);
  Frames(30);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  anim->setEnabled(true);
  go->SetActive(false);
  Frames(30);
  go->SetActive(true);
  Frames(6);
  // Just the last 6 frames count: 6/60 = 0.1. The paused time is not caught up, and the state
  // resumes without a second entry.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);
  EXPECT_EQ(g_scripts["walk"].enters, 1);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
  Log::StartCapture();
  anim->SetBool("Wlak", true);
  anim->SetBool("Wlak", true);
  // A call with the wrong type gets its own warning and leaves the bool as it was.
  anim->SetFloat("Walk", 1.0f);  // a bool, not a float
  Log::StopCapture();
  int lines = 0;
  for (const auto& l : Log::Captured()) lines += l.text.find("\"Wlak\" does not exist") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains("\"Walk\" has another type"));
  EXPECT_FALSE(anim->GetBool("Walk"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.5f);  // its default
  EXPECT_TRUE(anim->HasParameter(Animator::StringToHash("GetHit")));
}

TEST_F(AnimatorTest, AScriptMayDestroyTheObjectOnEntry) {
  // The Ref turns false when the object is destroyed. go and anim dangle from then on, so the
  // checks use ref and other.
  Ref<GameObject> ref(go);
  auto* other = GameObject::Create("Other")->AddComponent<Animator>();
  other->SetController("crocodile");
  anim->SetInteger("Mode", 9);
  Frames(3);
  EXPECT_FALSE(ref);
  // The destroyed animator has left the system in the middle of its update, and the other one
  // still runs.
  EXPECT_EQ(AnimationSystem::Get().count(), 1u);
  EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AReceiverMaySwapTheControllerDuringAnEvent) {
  auto simple = AnimatorController::Parse(
      nlohmann::json::parse(R"({"layers": [{"name": "L", "states": [{"name": "Still", "length": 1}]}]})"), "simple");
  ASSERT_TRUE(simple) << simple.error;
  receiver->swapOnStep = simple.controller;
  anim->SetBool("Walk", true);
  // One frame enters Walk and about 30 more reach the footstep, which swaps the controller; the
  // remaining frames run the new one.
  Frames(40);
  EXPECT_EQ(anim->controller(), simple.controller);
  EXPECT_TRUE(In("Still"));
  EXPECT_EQ(receiver->count("Footstep"), 1);
  EXPECT_EQ(g_scripts["walk"].exits, 0);  // a new controller starts afresh: no exit for the old states
}

// The controller parsed here, not registered, lives only in the animator: an event that lets
// go of it (a swap, the object removed) must not leave the update reading freed data.
TEST_F(AnimatorTest, AnEventMayLetGoOfTheOnlyCopyOfTheController) {
  auto simple = AnimatorController::Parse(
      nlohmann::json::parse(R"({"layers": [{"name": "L", "states": [{"name": "Still", "length": 1}]}]})"), "simple");
  ASSERT_TRUE(simple) << simple.error;
  for (bool vanish : {false, true}) {
    SCOPED_TRACE(vanish ? "object removed" : "controller swapped");
    // This also destroys the fixture's object, so the loop works on its own and leaves go,
    // receiver and anim alone.
    Engine::Reset();
    GameObject* obj = GameObject::Create("Lone");
    Ref<GameObject> ref(obj);
    auto* r = obj->AddComponent<Receiver>();
    auto* a = obj->AddComponent<Animator>();
    obj->AddComponent<Receiver>();  // the message goes on to it after the first receiver's change
    auto own = AnimatorController::Parse(nlohmann::json::parse(kCrocodile), "own");
    ASSERT_TRUE(own) << own.error;
    // Moved, not copied: a pointer kept in own would hold the controller alive and the case would
    // not be tested.
    a->SetController(std::move(own.controller));
    if (vanish)
      r->vanishOnStep = true;
    else
      r->swapOnStep = simple.controller;
    a->SetBool("Walk", true);
    Frames(40);
    if (vanish) {
      EXPECT_FALSE(ref);
      // a and r went with the object, so the checks below must not be reached.
      continue;
    }
    EXPECT_EQ(a->controller(), simple.controller);
    EXPECT_EQ(r->count("Footstep"), 1);
  }
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnParametersAndScripts) {
  auto* other = GameObject::Create("Other")->AddComponent<Animator>();
  // Both animators use the same registered controller, yet setting Walk on one leaves the other's
  // parameter and state untouched.
  other->SetController("crocodile");
  anim->SetBool("Walk", true);
  Frames(2);
  EXPECT_TRUE(In("Walk"));
  EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(other->GetBool("Walk"));
}

}  // namespace
