// Rigid bodies: forces, constraints, kinematic and gravity switches, and joining or leaving the
// world at once.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float expectedVx;  // mass 2, push 4 along x, one 0.02 s step
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step
  // time. For a push of 4 that gives 0.04, 0.08, 2 and 4.
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2.0f},
      {ForceMode::VelocityChange, 4.0f},
  };
  Physics::setGravity({0, 0, 0});
  // Each mode gets a fresh engine and ball, so no speed carries over from the case before. Gravity
  // acts along y and only x is read.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine::Reset();
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
    auto* rb = Get<Rigidbody>(ball);
    rb->setMass(2.0f);
    rb->AddForce({4, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
    // Nothing is pushed before this second step. A force that was kept would show here: the Force
    // case would read 0.08 instead of 0.04.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f) << "a force lasts one step only";
  }
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
  GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f);
  auto* rb = Get<Rigidbody>(ball);
  // Only movement along z stays free. At 3 m/s for 20 steps (0.4 s) the ball covers about 1.2 m,
  // so the check for more than 1 has some room.
  rb->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                     RigidbodyConstraints::FreezeRotation);
  rb->AddForce({3, 3, 3}, ForceMode::VelocityChange);
  rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
  Steps(20);
  Vector3 p = ball->transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 5.0f) << "gravity doesn't move a frozen axis either";
  EXPECT_GT(p.z, 1.0f);
  EXPECT_LT(math::Angle(ball->transform().rotation(), math::kIdentity), 0.01f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresForcesAndGravity) {
  GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f, true);
  auto* rb = Get<Rigidbody>(ball);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(10);
  // Compared exactly: a kinematic body isn't moved by the simulation at all, so not even rounding
  // may change its position.
  EXPECT_EQ(ball->transform().position(), Vector3(0, 5, 0));

  // The ray is cast without a step in between, so the moved body must already be found. The ball's
  // top is at 5 + 0.5 = 5.5.
  ball->transform().setPosition({7, 5, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({7, 20, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.collider.get(), Get<SphereCollider>(ball));
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);

  // The impulse given while kinematic must not have been saved up, or the ball would now shoot
  // upwards. The tolerance is tight: if each step updates speed before position, ten steps fall
  // 9.81 × 0.0004 × 55 = 0.216 m, just under 0.02 past the formula.
  rb->setIsKinematic(false);  // now it falls: half g t² = 0.196 m in 0.2 s
  Steps(10);
  EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.196f, 0.02f);
}

TEST_F(RigidbodyTest, ATeleportedKinematicBodyThatTurnsDynamicStartsAtRest) {
  Physics::setGravity({0, 0, 0});
  GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f, true);
  auto* rb = Get<Rigidbody>(ball);
  Steps(2);
  // Read as movement, 60 m in one 0.02 s step would be 3000 m/s. If the body kept such a speed on
  // turning dynamic, it would fly off, and with gravity off nothing else can move it.
  ball->transform().setPosition({60, 5, 0});  // a 60 m jump between two steps
  Steps(1);
  rb->setIsKinematic(false);
  Steps(10);
  EXPECT_NEAR(ball->transform().position().x, 60.0f, 0.01f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
}

TEST_F(RigidbodyTest, GravitySwitchesAndWorldGravity) {
  GameObject* floating = Ball("floating", {0, 0, 0}, 0.5f);
  Get<Rigidbody>(floating)->setUseGravity(false);
  GameObject* falling = Ball("falling", {5, 0, 0}, 0.5f);
  Steps(10);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 0.0f);
  EXPECT_LT(falling->transform().position().y, -0.1f);

  Physics::setGravity({0, 9.81f, 0});
  // After 0.2 s of falling the ball moves down at about 2 m/s. Reversed gravity would need another
  // 0.2 s just to stop it, so without this line it would end below the height it is compared with.
  Get<Rigidbody>(falling)->setVelocity({0, 0, 0});
  float before = falling->transform().position().y;
  Steps(10);
  EXPECT_GT(falling->transform().position().y, before);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, AttachmentFollowsTheBodyComingAndGoing) {
  GameObject* go = Box("crate", {0, 0, 0}, {1, 1, 1});
  auto* box = Get<BoxCollider>(go);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  auto* rb = go->AddComponent<Rigidbody>();  // added later: takes over the collider at once
  EXPECT_EQ(box->attachedRigidbody(), rb);
  // Five steps of falling cover about 0.05 m, enough to show that the crate is now moved as a
  // dynamic body.
  Steps(5);
  EXPECT_LT(go->transform().position().y, -0.01f);

  rb->setEnabled(false);  // out of the world: the collider is static again
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  float y = go->transform().position().y;
  Steps(5);
  EXPECT_FLOAT_EQ(go->transform().position().y, y);
  // Disabling the body must take only the body out. The collider has to stay in the world as
  // static geometry.
  EXPECT_TRUE(box->inWorld());

  rb->setEnabled(true);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  // Coming back must register the body once. A second count here would mean the disable or the
  // enable left a duplicate.
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
}

TEST_F(RigidbodyTest, ReparentingAColliderUnderABodyAttachesIt) {
  GameObject* body = Ball("body", {0, 0, 0}, 0.5f, true);
  GameObject* loose = Box("loose", {5, 0, 0}, {1, 1, 1});
  auto* box = Get<BoxCollider>(loose);
  loose->transform().SetParent(&body->transform());
  // The new attachment is checked after a step, unlike the case of a body added to the collider's
  // own object, which is checked at once.
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), Get<Rigidbody>(body));
  body->transform().setPosition({0, 10, 0});
  // The box's top is now at 10.5. The ray runs from 20 down to 5, so a box left behind at its old
  // height, with its top at 0.5, would be missed.
  EXPECT_TRUE(Physics::Raycast({5, 20, 0}, {0, -1, 0}, 15.0f)) << "the box moved with the body";
  loose->transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, BodyTurnsAboutTheCentreOfItsColliders) {
  Physics::setGravity({0, 0, 0});
  GameObject* go = GameObject::Create("pole");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->setCenter({0, 1, 0});  // the object's origin is at the capsule's foot
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setAngularVelocity({0, 0, math::kPi});  // half a turn per second about z
  // Fifty steps are one second, so half a turn. The origin starts 1 below the capsule's middle and
  // ends 1 above it, at y = 2. Turning about the origin instead would leave it at 0 and carry the
  // middle down to -1.
  Steps(50);
  // A half turn about the capsule's middle leaves the foot (the origin) at the top.
  EXPECT_NEAR(go->transform().position().y, 2.0f, 0.05f);
  EXPECT_NEAR(capsule->bounds().center.y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, StepTimesAreKept) {
  Ball("ball", {0, 0, 0}, 0.5f);
  Steps(1);
  EXPECT_GT(PhysicsWorld::Get().lastRawStepSeconds(), 0.0);
  EXPECT_GE(PhysicsWorld::Get().lastStepSeconds(), PhysicsWorld::Get().lastRawStepSeconds());
}

TEST_F(RigidbodyTest, TheSameRunGivesTheSameResult) {
  auto run = [] {
    Engine::Reset();
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> balls;
    // Neighbours start about 1.05 apart, more than the 0.8 diameter, so none overlap. Sideways
    // they are only about 0.32 apart, so they land on each other and the run includes contacts
    // between balls.
    for (int i = 0; i < 6; ++i) balls.push_back(Ball("b" + std::to_string(i), {i * 0.3f, 1.0f + i, 0.1f * i}, 0.4f));
    Steps(120);
    std::vector<Vector3> out;
    for (auto* b : balls) out.push_back(b->transform().position());
    return out;
  };
  auto first = run();
  auto second = run();
  // Compared exactly, without a tolerance: even a tiny difference in contact order or leftover
  // state from the first run should fail.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace physics_test
