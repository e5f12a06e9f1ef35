// Sphere overlaps into a caller's buffer and ray casts, with layer masks and trigger choices.
#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Checks sphere overlaps and ray casts against small scenes built afresh in each test. Most tests
// place colliders at known spots, query without stepping first, and compare the hits with
// positions worked out by hand. Queries therefore have to bring moved transforms into the physics
// world themselves; the last test switches that sync off to show that a plain bounds read did not
// do it.
class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapFillsOnlyTheFirstSlotsAndSkipsTriggersWhenAsked) {
  Collider* a = Get<BoxCollider>(Box("a", {1, 0, 0}, {1, 1, 1}));
  Collider* b = Get<SphereCollider>(Ball("b", {0, 0, 2}, 0.5f, true));
  GameObject* c = GameObject::Create("c");
  c->transform().setPosition({-1, 0, -1});
  Collider* cc = c->AddComponent<CharacterController>();
  Collider* zone = Get<BoxCollider>(Box("zone", {0, 0, 0}, {1, 1, 1}, true));
  Collider* far = Get<BoxCollider>(Box("far", {40, 0, 0}, {1, 1, 1}));

  Collider* buffer[10];
  // The filler is a real collider out of the sphere's reach, so an untouched slot can be told both
  // from null and from a genuine hit.
  std::fill(std::begin(buffer), std::end(buffer), far);  // what an earlier search left
  int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, buffer, 10, Physics::kAllLayers,
                                         QueryTriggerInteraction::Ignore);
  ASSERT_EQ(n, 3);
  // Hits are looked up rather than compared by position, because the order in which an overlap
  // reports them is not part of what is tested.
  std::vector<Collider*> found(buffer, buffer + n);
  for (Collider* want : {a, b, cc}) EXPECT_NE(std::find(found.begin(), found.end(), want), found.end());
  for (int i = n; i < 10; ++i) EXPECT_EQ(buffer[i], far) << "slot " << i << " must be left alone";

  n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, buffer, 10, Physics::kAllLayers,
                                     QueryTriggerInteraction::Collide);
  EXPECT_EQ(n, 4);
  EXPECT_NE(std::find(buffer, buffer + n, zone), buffer + n);
  // At least three solid colliders are in reach, so a result of 2 is the number of slots written,
  // not the number of overlaps. A caller that gets back its full capacity can't tell whether more
  // were there.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, buffer, 2), 2) << "never past the buffer";
}

TEST_F(QueryTest, AKeptRefBufferReadsNullForADestroyedCollider) {
  GameObject* prey = Box("prey", {1, 0, 0}, {1, 1, 1});
  Ref<Collider> buffer[10];
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, buffer, 10), 1);
  EXPECT_EQ(buffer[0].get(), Get<BoxCollider>(prey));
  // No step runs between the destruction and the checks: the kept reference must read null at
  // once, and the next query must already miss the box.
  DestroyImmediate(prey);
  EXPECT_EQ(buffer[0].get(), nullptr);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, buffer, 10), 0);
}

TEST_F(QueryTest, OverlapRespectsTheLayerMaskAndFindsEachPartOfABody) {
  GameObject* onEight = Box("eight", {1, 0, 0}, {1, 1, 1});
  onEight->setLayer(8);
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody>()->setIsKinematic(true);
  auto* front = body->AddComponent<SphereCollider>();
  front->setCenter({0, 0, 1});
  GameObject* tail = GameObject::Create("tail");
  tail->transform().SetParent(&body->transform());
  auto* back = tail->AddComponent<SphereCollider>();
  back->setCenter({0, 0, -1});

  // A set bit lets a layer in, so this mask takes everything but layer 8. The two spheres share
  // one Rigidbody, one on its object and one on a child, and must come back as two hits rather
  // than one for the body.
  auto found = Physics::OverlapSphere({0, 0, 0}, 3.0f, ~(1 << 8));
  EXPECT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), front), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), back), found.end());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, 1 << 8), std::vector<Collider*>{Get<BoxCollider>(onEight)});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 20}, 3.0f).empty());
}

TEST_F(QueryTest, RaycastRespectsItsLayerMaskAndDistance) {
  GameObject* near = Box("near", {0, 0, 5}, {2, 2, 1});
  near->setLayer(8);
  GameObject* far = Box("far", {0, 0, 10}, {2, 2, 1});
  RaycastHit hit;

  // The direction has length 2 on purpose. The near box is 1 deep and centred at z = 5, so its
  // front face is at 5 - 0.5 = 4.5, and the distance must be 4.5 in world units, not 2.25
  // multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, &hit));
  EXPECT_EQ(hit.collider.get(), Get<BoxCollider>(near));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), &near->transform());

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100.0f, ~(1 << 8)));
  EXPECT_EQ(hit.collider.get(), Get<BoxCollider>(far));
  // The far box's front face is at 10 - 0.5 = 9.5, beyond a ray of 8. The near box at 4.5 would be
  // within range, but the mask leaves out its layer.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.0f, ~(1 << 8))) << "too short to reach the far box";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 3));

  near->setLayer(Physics::kIgnoreRaycastLayer);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider.get(), Get<BoxCollider>(far)) << "the default mask skips the ignore-raycast layer";
  // Passing all layers explicitly brings the ignore-raycast layer back in, so the nearer box is
  // hit again.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100.0f, Physics::kAllLayers));
  EXPECT_EQ(hit.collider.get(), Get<BoxCollider>(near));
}

TEST_F(QueryTest, RaycastSeesTriggersAsChosen) {
  Box("zone", {0, 0, 3}, {2, 2, 1}, true);
  Box("wall", {0, 0, 6}, {2, 2, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.transform()->gameObject().name(), "wall");
  // With no trigger choice given, the call follows the global setting, so the same ray hits the
  // zone now and the wall once the setting is turned off below.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.transform()->gameObject().name(), "zone");
  Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.transform()->gameObject().name(), "wall");
}

TEST_F(QueryTest, QueriesSeeTransformsMovedThisFrame) {
  GameObject* box = Box("box", {0, 0, 20}, {1, 1, 1});
  // This miss also matters for the next check: the box's front face is at 19.5, out of reach, so
  // the later hit can only come from the new position.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
  box->transform().setPosition({0, 0, 5});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
  // The ray above has already seen the move, so this scale is a separate change that the next
  // query must pick up by itself.
  box->transform().setLocalScale({1, 1, 4});  // now reaches from z = 3 to 7
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 10.0f));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// An onlooker's read of a collider's box must leave the world as it was: a sync moves the
// broadphase at once, which changes the order of later contacts (a recorded run then drifts
// from its replay, which does not look).
TEST_F(QueryTest, BoundsWithoutSyncSeeTheNewPlaceAndLeaveTheWorldUnsynced) {
  // The collider is made through a function, not stored, because each case starts with an engine
  // reset and must build its object after it.
  struct Case {
    const char* what;
    Collider* (*make)();
    Vector3 to;  // the shape's middle then sits at (0, 0, 5), across the ray
  };
  const Case cases[] = {
      {"a box", [] { return static_cast<Collider*>(Get<BoxCollider>(Box("box", {0, 0, 20}, {1, 1, 1}))); }, {0, 0, 5}},
      {"a character mover", [] {
         GameObject* go = GameObject::Create("mover");
         go->transform().setPosition({0, 0, 20});
         auto* cc = go->AddComponent<CharacterController>();
         // The raised centre makes the shape's middle differ from the object's position: at y = -1
         // the middle is at -1 + 1 = 0, on the ray. A bounds read that left out the centre would
         // not match.
         cc->setCenter({0, 1, 0});
         // The cast is needed because a lambda converts only to a function pointer with exactly
         // its own return type.
         return static_cast<Collider*>(cc);
       },
       {0, -1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    Collider* collider = c.make();
    // The step puts the collider into the world at z = 20, so there is an old place for the ray to
    // miss.
    Steps(1);
    collider->transform().setPosition(c.to);
    const Bounds seen = collider->boundsWithoutSync();
    EXPECT_NEAR(seen.center.z, 5.0f, 1e-4f);
    // Auto sync must be off before the ray, or the ray itself would sync the collider and hit it
    // at z = 5 whatever the bounds read had done.
    Physics::setAutoSyncTransforms(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f)) << "the read synced the world";
    Physics::setAutoSyncTransforms(true);
    const Bounds synced = collider->bounds();
    // The comparison is exact: the read without a sync has to give the very same box as the synced
    // one, not just a close one.
    EXPECT_EQ(seen.min(), synced.min());
    EXPECT_EQ(seen.max(), synced.max());
  }
}

}  // namespace
}  // namespace physics_test
