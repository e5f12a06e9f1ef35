// The character mover: landing, sliding along walls, steps and slopes, its settable centre, and
// the once-per-Move report of touched colliders.
#include <set>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Keeps the colliders reported by each Move.
class HitLog : public Component {
 public:
  // Grows across Moves until a test clears it, so back() belongs to the latest Move that touched
  // something.
  std::vector<ControllerColliderHit> hits;
  void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};

class CharacterTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Centre at -0.5 and height 1 put the top face at y = 0, so a mover standing on it has its
    // origin at y = 0 too.
    ground_ = Box("ground", {0, -0.5f, 0}, {60, 1, 60});
  }

  // A 2 m capsule whose object origin sits at its feet.
  CharacterController* Mover(Vector3 feet) {
    GameObject* go = GameObject::Create("mover");
    go->transform().setPosition(feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    // Points at the log of the mover made last; a test with two movers can't read the first one's
    // hits through it.
    log_ = go->AddComponent<HitLog>();
    return cc;
  }

  // Frames of `motion` per frame, each one Move as the game's Update would do it.
  static void Walk(CharacterController* cc, Vector3 motion, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The frame runs before the Move, so after Walk returns the state read by a test is that of
      // the last Move, with no physics step after it.
      Engine::Get().Frame(Time::kFixedDeltaTime);
      cc->Move(motion);
    }
  }

  // A ramp rising along +z from z = 2, `degrees` steep, 4 m wide.
  static GameObject* Ramp(float degrees) {
    // The rise follows from the 6 m run: about 3.46 m at 30 degrees and 10.4 m at 60.
    float run = 6.0f, rise = run * std::tan(degrees * math::kDeg2Rad);
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-2, 0, 2}, {2, 0, 2}, {2, rise, 2 + run}, {-2, rise, 2 + run}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    GameObject* go = GameObject::Create("ramp");
    go->AddComponent<MeshCollider>()->setMesh(mesh);
    return go;
  }

  GameObject* ground_ = nullptr;
  HitLog* log_ = nullptr;
};

TEST_F(CharacterTest, FallsAndStopsOnTheGround) {
  CharacterController* cc = Mover({0, 3, 0});
  // 0.2 m a frame covers the 3 m in 15 frames; the other 25 press the capsule into the ground.
  Walk(cc, {0, -0.2f, 0}, 40);
  EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.02f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
  // The requested motion is still downwards, so a value near zero shows that velocity comes from
  // the distance really moved.
  EXPECT_NEAR(cc->velocity().y, 0.0f, 0.6f);

  float y = cc->transform().position().y;
  Walk(cc, {0, -0.2f, 0}, 20);
  EXPECT_NEAR(cc->transform().position().y, y, 1e-3f) << "resting, not sinking";
  ASSERT_FALSE(log_->hits.empty());
  EXPECT_EQ(log_->hits.back().collider, Get<BoxCollider>(ground_));
  EXPECT_GT(log_->hits.back().normal.y, 0.99f);
}

TEST_F(CharacterTest, SlidesAlongAWallAndReportsEachTouchedColliderOncePerMove) {
  GameObject* wall = Box("wall", {2, 2, 0}, {1, 4, 60});  // face at x = 1.5
  CharacterController* cc = Mover({0, 0, 0});
  // Settles the mover first, because the loop expects a ground hit from its first Move onwards.
  Walk(cc, {0, -0.1f, 0}, 2);

  for (int i = 0; i < 60; ++i) {
    Engine::Get().Frame(Time::kFixedDeltaTime);
    // Cleared before the Move so that the log holds one Move's hits; after the loop it still holds
    // the last Move's, which the wall checks below read.
    log_->hits.clear();
    CollisionFlags f = cc->Move({0.1f, -0.05f, 0.1f});
    std::set<Collider*> seen;
    // insert().second is false when the collider is already in the set, which is how a repeat
    // within one Move shows up.
    for (const auto& h : log_->hits) EXPECT_TRUE(seen.insert(h.collider).second) << "reported twice in one Move";
    EXPECT_TRUE(seen.count(Get<BoxCollider>(ground_)));
    // The capsule is stopped at x = 1.0, its radius of 0.5 short of the face at 1.5; the threshold
    // sits just before that so that earlier Moves aren't asked for a side contact.
    if (cc->transform().position().x > 0.95f) {  // at the wall
      EXPECT_TRUE(Any(f & CollisionFlags::Sides));
      EXPECT_TRUE(seen.count(Get<BoxCollider>(wall)));
    }
  }
  Vector3 p = cc->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 0.02f) << "held off by the wall: its face minus the radius";
  // 60 Moves of 0.1 along z make 6 m if the wall takes away the x part alone.
  EXPECT_GT(p.z, 5.5f) << "kept sliding along it";
  EXPECT_NEAR(p.y, 0.0f, 0.02f);
  EXPECT_TRUE(cc->isGrounded());

  const ControllerColliderHit* wallHit = nullptr;
  for (const auto& h : log_->hits)
    if (h.collider == Get<BoxCollider>(wall)) wallHit = &h;
  // The pointer leads into log_->hits, so no Move may run while it is in use: another hit could
  // reallocate the vector.
  ASSERT_NE(wallHit, nullptr);
  EXPECT_EQ(wallHit->controller, cc);
  EXPECT_EQ(wallHit->gameObject, wall);
  // The normal points from the wall back to the mover, hence -x.
  EXPECT_LT(wallHit->normal.x, -0.99f);
  EXPECT_NEAR(glm::length(wallHit->moveDirection), 1.0f, 1e-4f);
  EXPECT_NEAR(wallHit->point.x, 1.5f, 0.02f);
}

TEST_F(CharacterTest, ChangingTheCentreMovesTheCapsule) {
  CharacterController* cc = Mover({0, 0, 0});
  // A layer of its own lets the ray mask leave out the ground, which would otherwise answer the
  // downward rays.
  int layer = 9;
  cc->gameObject().setLayer(layer);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, &hit, 20.0f, 1 << layer));

  // No frame runs between this and the raycasts, so the new centre must reach the collision world
  // at once.
  cc->setCenter({3, 1, 0});

  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, &hit, 20.0f, 1 << layer));
  EXPECT_EQ(hit.collider.get(), cc);
  // Centre height 1 plus half the 2 m height.
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1 << layer));
  EXPECT_NEAR(cc->bounds().center.x, 3.0f, 1e-3f);

  // The move sweeps the capsule where it now is: a wall at x = 4.2 stops it at once.
  Box("wall", {4.7f, 2, 0}, {1, 4, 4});
  Walk(cc, {0.3f, -0.05f, 0}, 10);
  // The capsule's axis stops at 4.2 - 0.5 = 3.7, and the object's origin lies 3 behind it.
  // Unblocked, the ten Moves would have reached x = 3.
  EXPECT_NEAR(cc->transform().position().x, 0.7f, 0.02f);
}

// Ground made of triangles lets a capsule sunk past its middle out either way; it must come out
// on top, whether the centre moved into the ground or the ground appeared around the capsule.
TEST_F(CharacterTest, ACapsuleSunkIntoTheGroundComesOutOnTop) {
  ground_->SetActive(false);
  auto flat = [] {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Two triangles sharing the diagonal from corner 1 to corner 3, wound so that their right-hand
    // normals point up.
    mesh->indices = {0, 3, 1, 1, 3, 2};
    GameObject* go = GameObject::Create("mesh ground");
    go->AddComponent<MeshCollider>()->setMesh(mesh);
    return go;
  };
  struct Case {
    const char* what;
    bool groundFirst;
    float centreY;  // the capsule spans centreY ± 1 above the object's origin
  };
  // At centreY -0.3 the capsule spans -1.3 to 0.7, so the short way out is 0.7 down and the wanted
  // one 1.3 up. At 0.6 it spans -0.4 to 1.6 and the short way is already up.
  for (const Case& c : {Case{"centre lowered into the ground", true, -0.3f},
                        Case{"centre lowered a little", true, 0.6f},
                        Case{"ground appearing around the capsule", false, -0.3f}}) {
    Engine::Reset();
    // Calls the base fixture's SetUp and not this fixture's own, so the box ground isn't rebuilt
    // and the mesh is the sole floor.
    PhysicsTest::SetUp();
    GameObject* mesh = c.groundFirst ? flat() : nullptr;
    CharacterController* cc = Mover({0, 0, 0});
    cc->setCenter({0, c.centreY, 0});
    // In the last case the capsule is lowered first and the mesh is created around it.
    if (!mesh) flat();
    Walk(cc, {0.05f, -0.1f, 0}, 10);
    // Measured at the capsule's lowest point, since the origin ends at a different height per
    // case: y = 1.3 for centreY -0.3, y = 0.4 for 0.6.
    const float bottom = cc->transform().position().y + c.centreY - 1.0f;
    EXPECT_NEAR(bottom, 0.0f, 0.05f) << c.what;
    EXPECT_TRUE(cc->isGrounded()) << c.what;
  }
}

TEST_F(CharacterTest, ClimbsAStepNoHigherThanStepOffset) {
  Box("low step", {-3, 0.1f, 4}, {4, 0.2f, 4});   // 0.2 m, under the 0.3 m step offset
  Box("high step", {3, 0.3f, 4}, {4, 0.6f, 4});   // 0.6 m, over it
  CharacterController* onLow = Mover({-3, 0, 0});
  CharacterController* onHigh = Mover({3, 0, 0});
  // Written out instead of calling Walk twice, so that both movers move in the same frame.
  for (int i = 0; i < 40; ++i) {
    Engine::Get().Frame(Time::kFixedDeltaTime);
    onLow->Move({0, -0.05f, 0.1f});
    onHigh->Move({0, -0.05f, 0.1f});
  }
  EXPECT_NEAR(onLow->transform().position().y, 0.2f, 0.02f);
  EXPECT_GT(onLow->transform().position().z, 3.5f);
  EXPECT_NEAR(onHigh->transform().position().y, 0.0f, 0.02f);
  // The face is at z = 2, less the 0.5 radius.
  EXPECT_NEAR(onHigh->transform().position().z, 1.5f, 0.02f) << "stopped at the step's face";
}

TEST_F(CharacterTest, WalksUpSlopesWithinTheLimitOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    // Reset also removes the ground made by SetUp, so it is built again for each slope.
    Engine::Reset();
    ground_ = Box("ground", {0, -0.5f, 0}, {60, 1, 60});
    Ramp(c.degrees);
    CharacterController* cc = Mover({0, 0, 0});
    Walk(cc, {0, -0.1f, 0.1f}, 50);
    float y = cc->transform().position().y;
    if (c.climbs) {
      // 50 Moves cover up to 5 m and the ramp starts at z = 2, so a mover that climbs gets well
      // above 1 m.
      EXPECT_GT(y, 1.0f);
      EXPECT_TRUE(cc->isGrounded());
    } else {
      // Leaves room for the rounded bottom riding up slightly at the ramp's foot.
      EXPECT_LT(y, 0.35f);
      EXPECT_LT(cc->transform().position().z, 2.0f);
    }
  }
}

TEST_F(CharacterTest, NeitherTriggersNorIgnoredCollidersBlockIt) {
  GameObject* zone = Box("zone", {0, 1, 2}, {4, 2, 1}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* wall = Box("wall", {0, 1, 5}, {4, 2, 1});
  CharacterController* cc = Mover({0, 0, 0});
  Physics::IgnoreCollision(cc, Get<BoxCollider>(wall));

  Walk(cc, {0, -0.05f, 0.1f}, 80);

  // 80 Moves make 8 m, past both the zone (z 1.5 to 2.5) and the wall (z 4.5 to 5.5).
  EXPECT_GT(cc->transform().position().z, 7.0f);
  for (const auto& h : log_->hits) {
    EXPECT_NE(h.collider, Get<BoxCollider>(zone));
    EXPECT_NE(h.collider, Get<BoxCollider>(wall));
  }
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1) << "the trigger still sees the mover";
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

TEST_F(CharacterTest, DisabledMoverDoesNotMove) {
  CharacterController* cc = Mover({0, 0, 0});
  cc->setEnabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
  // Compared exactly: a disabled mover must not be nudged at all, not even to settle on the
  // ground.
  EXPECT_EQ(cc->transform().position(), Vector3(0, 0, 0));
}

// Disables the shore edge on contact, as the player's contact handler does.
class DropEdge : public Component {
 public:
  Collider* edge = nullptr;
  void OnControllerColliderHit(const ControllerColliderHit& h) override {
    // Runs inside Move, so the mover has to cope with a collider leaving the world while it
    // reports its hits.
    if (h.collider == edge) edge->setEnabled(false);
  }
};

TEST_F(CharacterTest, ACollisionCallbackCanDisableWhatItTouched) {
  GameObject* edge = Box("edge", {0, 0.5f, 0}, {4, 1, 4});
  CharacterController* cc = Mover({0, 1.05f, 0});
  cc->gameObject().AddComponent<DropEdge>()->edge = Get<BoxCollider>(edge);
  // The edge's top is at y = 1 and the feet start at 1.05, so a single Move of 0.1 reaches it.
  Walk(cc, {0, -0.1f, 0}, 1);
  EXPECT_FALSE(Get<BoxCollider>(edge)->inWorld());
  // Up to 2 m of downward motion, enough for the 1 m drop that opened up.
  Walk(cc, {0, -0.1f, 0}, 20);
  EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.02f) << "dropped through to the ground";
}

}  // namespace
}  // namespace physics_test
