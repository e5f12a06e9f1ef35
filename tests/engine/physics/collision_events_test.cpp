// Collision enter/stay/exit between solid colliders, and what a Collision carries.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, BoxLandingOnTheGroundEntersOnceStaysAndExitsWhenLifted) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* crate = Box("crate", {0, 2, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  auto* crateLog = crate->AddComponent<ContactLog>();

  // Long enough for the 1.5 m fall and for a good number of resting steps, which the stay count
  // needs.
  Steps(150);

  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f) << "the body's pose is written back";
  EXPECT_EQ(crateLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
  EXPECT_GT(crateLog->Count("CollisionStay"), 50);
  EXPECT_EQ(crateLog->Count("CollisionExit"), 0);

  // The first collision logged is the enter, so its velocity is the one at impact, before the
  // contact slowed the crate.
  const Collision& hit = crateLog->collisions.front();
  EXPECT_EQ(hit.collider, Get<BoxCollider>(ground));
  EXPECT_EQ(hit.gameObject, ground);
  // The ground has no Rigidbody, so the crate's record carries null here; code reading it must
  // allow for that.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "from the ground towards the crate";
  EXPECT_EQ(hit.contacts[0].thisCollider, Get<BoxCollider>(crate));
  // The other side's velocity minus one's own: a 1.5 m fall gives about 5.4 m/s downwards, so the
  // crate reads about +5.4 and the ground about -5.4.
  EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the ground rushes up at the falling crate";
  const Collision& seen = groundLog->collisions.front();
  EXPECT_EQ(seen.rigidbody, Get<Rigidbody>(crate));
  EXPECT_LT(seen.contacts[0].normal.y, -0.9f);
  EXPECT_LT(seen.relativeVelocity.y, -3.0f);

  // A teleport, so the contact is broken without a bounce; one step is enough to report the exit
  // on both sides.
  crate->transform().setPosition({0, 10, 0});
  Steps(1);
  EXPECT_EQ(crateLog->Count("CollisionExit"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
  // The exit record is the last one logged and carries no contact points, so handlers can't index
  // contacts[0] on exit.
  EXPECT_TRUE(crateLog->collisions.back().contacts.empty());
}

TEST_F(CollisionTest, OnlyPairsWithASimulatedBodyCollide) {
  struct Case {
    const char* name;
    bool firstBody, firstKinematic, secondBody, secondKinematic;
    int enters;
  };
  const Case cases[] = {
      {"static and static", false, false, false, false, 0},
      {"kinematic and static", true, true, false, false, 0},
      {"kinematic and kinematic", true, true, true, true, 0},
      {"dynamic and kinematic", true, false, true, true, 1},
  };
  Physics::setGravity({0, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    // The boxes are 2 wide with centres 1.5 apart, so they overlap by 0.5 from the start and a
    // single step decides the case.
    GameObject* a = Box("a", {0, 0, 0}, {2, 2, 2});
    // Without a Rigidbody the collider is static, and the kinematic flag of that row is unused.
    if (c.firstBody) a->AddComponent<Rigidbody>()->setIsKinematic(c.firstKinematic);
    auto* log = a->AddComponent<ContactLog>();
    GameObject* b = Box("b", {1.5f, 0, 0}, {2, 2, 2});
    if (c.secondBody) b->AddComponent<Rigidbody>()->setIsKinematic(c.secondKinematic);
    Steps(1);
    EXPECT_EQ(log->Count("CollisionEnter"), c.enters);
  }
}

TEST_F(CollisionTest, DynamicBodyRestsOnAStaticTriangleMesh) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  GameObject* sea = GameObject::Create("sea");
  sea->AddComponent<MeshCollider>()->setMesh(mesh);
  auto* seaLog = sea->AddComponent<ContactLog>();
  // x = z puts the ball right above the diagonal shared by both triangles, so a single enter below
  // also shows that events are counted per collider, not per triangle.
  GameObject* ball = Ball("ball", {1, 3, 1}, 0.5f);

  Steps(150);

  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(seaLog->Count("CollisionEnter"), 1);
  EXPECT_FALSE(Get<Rigidbody>(ball)->velocity().y < -0.5f);
}

TEST_F(CollisionTest, MeshWithBadIndicesIsRefusedAndStaysOutOfTheWorld) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 7 points past the three vertices.
  mesh->indices = {0, 1, 7};
  GameObject* go = GameObject::Create("bad");
  auto* collider = go->AddComponent<MeshCollider>();
  collider->setMesh(mesh);
  EXPECT_EQ(collider->mesh(), nullptr);
  EXPECT_FALSE(collider->inWorld());
  // A step must still run with the meshless collider present.
  Steps(1);
}

}  // namespace
}  // namespace physics_test
