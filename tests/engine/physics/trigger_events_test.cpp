// Trigger enter/stay/exit: derived from consecutive steps, which pairs report, where the
// callbacks go, and what leaving the world or ignoring a pair does.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Runs small scenes for a set number of steps and checks which trigger callbacks each object's log
// received. Touching pairs are compared from one step to the next: a new pair gives an enter, a
// lasting one a stay, and a pair that moves apart an exit. A pair that ends because it is ignored,
// or because a collider is disabled, deactivated or destroyed, ends silently and starts with a
// fresh enter if it returns. Logs must be attached before the steps they are to record, and counts
// add up over the whole test.
class TriggerTest : public PhysicsTest {};

// Enter first, exit last, stays only in between.
void ExpectOneVisit(const ContactLog& log, Collider* other) {
  // One enter, at least one stay and one exit make three. This has to be an ASSERT, since front()
  // and back() below are undefined on an empty log; it leaves only this helper, and the calling
  // test carries on.
  ASSERT_GE(log.Total(), 3);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
  EXPECT_GE(log.Count("TriggerStay"), 1);
  EXPECT_EQ(log.Count("TriggerExit"), 1);
  EXPECT_EQ(log.entries.front().what, "TriggerEnter");
  EXPECT_EQ(log.entries.back().what, "TriggerExit");
  for (const auto& e : log.entries) EXPECT_EQ(e.other, other);
}

TEST_F(TriggerTest, FallingBodyEntersStaysInAndLeavesATriggerOnce) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
  GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* ballLog = ball->AddComponent<ContactLog>();

  Steps(100);  // two seconds: falls far below the zone

  // The zone's underside is at y = -0.5, so a ball below -5 has surely passed right through and
  // the exit is due.
  EXPECT_LT(ball->transform().position().y, -5.0f);
  ExpectOneVisit(*zoneLog, Get<SphereCollider>(ball));
  ExpectOneVisit(*ballLog, Get<BoxCollider>(zone));
  // Both sides hear of the same pair in the same steps, so their stays must match, though the
  // number itself depends on the fall.
  EXPECT_EQ(zoneLog->Count("TriggerStay"), ballLog->Count("TriggerStay"));
}

TEST_F(TriggerTest, IgnoredPairGivesNoEvents) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
  GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  Physics::IgnoreCollision(Get<BoxCollider>(zone), Get<SphereCollider>(ball));
  // The arguments are swapped compared with the call above: ignoring a pair holds in either order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(Get<SphereCollider>(ball), Get<BoxCollider>(zone)));

  // The same fall as in the test above, where both logs fill up, so silence here comes from the
  // ignore and not from a miss.
  Steps(100);

  EXPECT_EQ(zoneLog->Total(), 0);
  EXPECT_EQ(ballLog->Total(), 0);
}

// The swimmer's detector: on enter it ignores the mover and must hear nothing more from it.
class IgnoreOnEnter : public Component {
 public:
  // This runs while events are being handed out, so the ignore has to take effect on a pair that
  // is already touching and already reported.
  void OnTriggerEnter(Collider& other) override { Physics::IgnoreCollision(GetComponent<Collider>(), &other); }
};

TEST_F(TriggerTest, IgnoringATouchingPairDropsItWithoutAnExit) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  zone->AddComponent<IgnoreOnEnter>();
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f, true);

  // The first step gives the enter, and the nine after it must add neither a stay nor an exit.
  Steps(10);
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(zoneLog->Total(), 1);

  // Lifting the ignore while still inside is a new contact.
  Physics::IgnoreCollision(Get<BoxCollider>(zone), Get<SphereCollider>(ball), false);
  Steps(1);
  // The count includes the first enter. A second one shows that ignoring made the world forget the
  // pair instead of merely muting it, which would have resumed with a stay.
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
}

struct LeaveCase {
  const char* name;
  void (*leave)(GameObject* zone, GameObject* mover);
  void (*back)(GameObject* zone, GameObject* mover);  // null: no way back
};

TEST_F(TriggerTest, ColliderLeavingTheWorldStopsReportingWithoutAnExit) {
  const LeaveCase cases[] = {
      {"mover collider disabled", [](GameObject*, GameObject* m) { m->GetComponent<Collider>()->setEnabled(false); },
       [](GameObject*, GameObject* m) { m->GetComponent<Collider>()->setEnabled(true); }},
      {"trigger collider disabled", [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->setEnabled(false); },
       [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->setEnabled(true); }},
      {"mover object deactivated", [](GameObject*, GameObject* m) { m->SetActive(false); },
       [](GameObject*, GameObject* m) { m->SetActive(true); }},
      {"mover destroyed", [](GameObject*, GameObject* m) { DestroyImmediate(m); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* mover = Ball("mover", {0, 0, 0}, 0.5f, true);
    Steps(3);
    ASSERT_EQ(log->Count("TriggerEnter"), 1);
    // Of the three steps, the first gives the enter and the other two give one stay each.
    ASSERT_EQ(log->Count("TriggerStay"), 2);

    c.leave(zone, mover);
    Steps(5);
    // Still the two stays from before the collider left: five more steps have added nothing.
    EXPECT_EQ(log->Count("TriggerStay"), 2);
    EXPECT_EQ(log->Count("TriggerExit"), 0);

    // A destroyed mover can't return, so that case ends here.
    if (!c.back) continue;
    c.back(zone, mover);
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter"), 2) << "coming back is a new enter";
  }
}

// One row of the table: how the two overlapping objects are built and whether the first one's log
// should hear of the pair. When secondIsMover is set, the second object gets a character mover and
// its trigger and body flags are not read.
struct PairCase {
  const char* name;
  bool firstTrigger, firstBody, secondTrigger, secondBody;  // bodies are kinematic
  bool secondIsMover;
  bool reports;
};

// A pair reports when at least one side is a trigger and at least one side has a body or is a
// character mover. Two static objects stay silent even if both are triggers, and so do two solid
// ones where the only body is kinematic.
TEST_F(TriggerTest, ATriggerReportsWhenEitherSideMoves) {
  const PairCase cases[] = {
      {"static trigger, static collider", true, false, false, false, false, false},
      {"static trigger, static trigger", true, false, true, false, false, false},
      {"static trigger, kinematic body", true, false, false, true, false, true},
      {"static trigger, character mover", true, false, false, false, true, true},
      {"trigger on a kinematic body, static collider", true, true, false, false, false, true},
      {"trigger on a kinematic body, static trigger", true, true, true, false, false, true},
      {"two solid colliders, one kinematic", false, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    GameObject* first = Box("first", {0, 0, 0}, {2, 2, 2}, c.firstTrigger);
    if (c.firstBody) first->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* log = first->AddComponent<ContactLog>();
    GameObject* second = GameObject::Create("second");
    // The first box reaches from -1 to 1 on each axis, so a centre at x = 0.5 overlaps it from the
    // first step on.
    second->transform().setPosition({0.5f, 0, 0});
    if (c.secondIsMover) {
      second->AddComponent<CharacterController>();
    } else {
      second->AddComponent<SphereCollider>()->setIsTrigger(c.secondTrigger);
      if (c.secondBody) second->AddComponent<Rigidbody>()->setIsKinematic(true);
    }
    Steps(2);
    // Collision enters are added in so that the solid pair has to be silent in both kinds of
    // event, not just in triggers.
    EXPECT_EQ(log->Count("TriggerEnter") + log->Count("CollisionEnter"), c.reports ? 1 : 0);
  }
}

TEST_F(TriggerTest, EventsOfAChildColliderAlsoReachItsRigidBodyObject) {
  GameObject* body = GameObject::Create("body");
  body->AddComponent<SphereCollider>();  // a part of the body that stays outside the zone
  body->AddComponent<Rigidbody>()->setIsKinematic(true);
  auto* bodyLog = body->AddComponent<ContactLog>();
  GameObject* part = GameObject::Create("part");
  part->transform().SetParent(&body->transform());
  part->transform().setLocalPosition({3, 0, 0});
  part->AddComponent<SphereCollider>();
  auto* partLog = part->AddComponent<ContactLog>();
  // The zone covers x from 2 to 4. The part sits at 3, in its middle, while the body's own sphere
  // is back at 0, so any event must come from the part.
  GameObject* zone = Box("zone", {3, 0, 0}, {2, 2, 2}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();

  Steps(2);

  EXPECT_EQ(Get<SphereCollider>(part)->attachedRigidbody(), Get<Rigidbody>(body));
  EXPECT_EQ(partLog->Count("TriggerEnter"), 1);
  // The body's object hears the enter although its own collider touches nothing, because the
  // part's collider is attached to its Rigidbody.
  EXPECT_EQ(bodyLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
  for (const auto& e : zoneLog->entries) EXPECT_EQ(e.other, Get<SphereCollider>(part)) << "the part inside, not the body";
  for (const auto& e : bodyLog->entries) EXPECT_EQ(e.other, Get<BoxCollider>(zone));
}

// Pairs that stay touching with no one listening are passed over; whoever starts listening
// meanwhile hears the next stay: a component added to either object, or the body object of a
// collider that gets a body.
TEST_F(TriggerTest, ListenersAddedWhileAPairStaysHearTheNextStay) {
  // The ways a listener can turn up late: on the trigger, on the ball, on the holder together with
  // a new Rigidbody, or as a component that was there all along but disabled.
  enum class Late { OnZone, OnBall, OnNewBodyOfTheBall, EnabledOnBall };
  for (Late late : {Late::OnZone, Late::OnBall, Late::OnNewBodyOfTheBall, Late::EnabledOnBall}) {
    Engine::Reset();
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* holder = GameObject::Create("holder");
    holder->transform().setPosition({0, 0, 0});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetParent(&holder->transform(), false);
    ball->AddComponent<SphereCollider>()->setRadius(0.25f);
    // Without this body the ball is as static as the zone, and a static pair reports nothing. In
    // that one case the pair only starts to report when the body is added below.
    if (late != Late::OnNewBodyOfTheBall) holder->AddComponent<Rigidbody>()->setIsKinematic(true);
    ContactLog* sleeping = late == Late::EnabledOnBall ? ball->AddComponent<ContactLog>() : nullptr;
    if (sleeping) sleeping->setEnabled(false);
    Steps(3);  // entered and stayed, unheard

    ContactLog* log = nullptr;
    switch (late) {
      case Late::OnZone: log = zone->AddComponent<ContactLog>(); break;
      case Late::OnBall: log = ball->AddComponent<ContactLog>(); break;
      case Late::OnNewBodyOfTheBall:
        // The log goes on the holder, which has no collider, so it can hear of the ball only
        // through the Rigidbody added next.
        log = holder->AddComponent<ContactLog>();
        holder->AddComponent<Rigidbody>()->setIsKinematic(true);
        break;
      case Late::EnabledOnBall: log = sleeping; log->setEnabled(true); break;
    }
    Steps(1);
    // Either kind counts: a pair that was already reporting gives a stay, while the ball that has
    // just got its body may start with an enter. Exactly one event must arrive for the one step.
    EXPECT_EQ(log->Count("TriggerStay") + log->Count("TriggerEnter"), 1) << static_cast<int>(late);
  }
}

TEST_F(TriggerTest, TransformsMovedByGameCodeAreSyncedBeforeTheStep) {
  GameObject* zone = Box("zone", {50, 0, 0}, {2, 2, 2}, true);
  auto* log = zone->AddComponent<ContactLog>();
  GameObject* mover = Ball("mover", {0, 0, 0}, 0.5f, true);
  Steps(2);
  ASSERT_EQ(log->Total(), 0);

  // The zone has no Rigidbody, so nothing but its Transform says that it moved. The step has to
  // pick that up before it looks for pairs.
  zone->transform().setPosition({0, 0, 0});  // a static trigger moved onto the body
  Steps(1);
  EXPECT_EQ(log->Count("TriggerEnter"), 1);

  mover->transform().setPosition({0, 40, 0});  // the body moved away
  Steps(1);
  // Moving apart while both colliders stay in the world does give an exit, unlike disabling or
  // destroying one of them.
  EXPECT_EQ(log->Count("TriggerExit"), 1);
}

// Destroys every other object that enters, mid-dispatch.
class Destroyer : public Component {
 public:
  // The other collider is gone when this returns, so nothing after the call may use the reference.
  void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
};

TEST_F(TriggerTest, CallbacksMayDestroyTheOtherSideMidDispatch) {
  GameObject* zone = Box("zone", {0, 0, 0}, {6, 2, 6}, true);
  // The order of these three components is the point of the test: callbacks run in the order they
  // were added, so one log hears each enter before the destruction and the other would come after
  // it.
  auto* before = zone->AddComponent<ContactLog>();
  zone->AddComponent<Destroyer>();
  auto* after = zone->AddComponent<ContactLog>();
  // The balls sit at x = -1.5, -0.5, 0.5 and 1.5 with radius 0.3. That leaves gaps of 0.4 between
  // them, and all four are inside the zone, which reaches 3 to each side.
  for (int i = 0; i < 4; ++i) Ball("ball" + std::to_string(i), {float(i) - 1.5f, 0, 0}, 0.3f, true);

  Steps(3);

  EXPECT_EQ(before->Count("TriggerEnter"), 4);
  // Four enters and nothing else: the later steps must bring no stay or exit for balls that were
  // destroyed.
  EXPECT_EQ(before->Total(), 4);
  EXPECT_EQ(after->Total(), 0) << "the other side was gone by then";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GameObject::Find("ball" + std::to_string(i)), nullptr);
}

}  // namespace
}  // namespace physics_test
