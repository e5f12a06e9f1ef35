// The world syncs only transforms that moved: every way a Transform write can move a collider
// (its own values, an ancestor's, a new parent) must still reach the physics world. Layer
// changes are in layer_matrix_test.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

struct Rig {
  GameObject* grand;
  GameObject* parent;
  GameObject* child;  // carries the collider under test
  GameObject* other;  // a second root, somewhere else
};

struct MoveCase {
  const char* name;
  bool onBody;  // the collider is a solid part of a kinematic body on `parent`
  std::function<void(Rig&)> move;
};

class TransformFollowTest : public PhysicsTest {};

// Where the world says the collider is, against where its Transform says it is.
void ExpectFollows(const Collider& c, float radius, const char* name) {
  Vector3 centre = c.transform().TransformPoint(c.center());
  Bounds b = c.bounds();
  EXPECT_NEAR(b.center.x, centre.x, 1e-3f) << name;
  EXPECT_NEAR(b.center.y, centre.y, 1e-3f) << name;
  EXPECT_NEAR(b.center.z, centre.z, 1e-3f) << name;
  float scaled = radius * c.transform().lossyScale().x;
  EXPECT_NEAR(b.extents.x, scaled, 0.1f) << name;  // Bullet adds its margin
  auto hits = Physics::OverlapSphere(centre, 0.01f, 1 << c.gameObject().layer());
  EXPECT_EQ(hits.size(), 1u) << name;
}

TEST_F(TransformFollowTest, EveryTransformWriteReachesTheWorld) {
  const MoveCase cases[] = {
      {"own position", false, [](Rig& r) { r.child->transform().setLocalPosition({1, 2, 3}); }},
      {"parent position", false, [](Rig& r) { r.parent->transform().setPosition({5, 0, 0}); }},
      {"grandparent rotation", false, [](Rig& r) { r.grand->transform().Rotate({0, 90, 0}); }},
      {"grandparent scale", false, [](Rig& r) { r.grand->transform().setLocalScale({2, 2, 2}); }},
      {"new parent", false, [](Rig& r) { r.child->transform().SetParent(&r.other->transform(), false); }},
      {"new parent, then it moves", false,
       [](Rig& r) {
         r.child->transform().SetParent(&r.other->transform(), false);
         Physics::SyncTransforms();
         r.other->transform().setPosition({-30, 0, 0});
       }},
      {"body: grandparent moves it", true, [](Rig& r) { r.grand->transform().setPosition({0, 0, 12}); }},
      {"body: part moves within it", true, [](Rig& r) { r.child->transform().setLocalPosition({0, 3, 0}); }},
      {"body: part leaves it", true, [](Rig& r) { r.child->transform().SetParent(&r.other->transform(), false); }},
  };
  for (const MoveCase& c : cases) {
    Engine::Reset();
    Rig r{GameObject::Create("grand"), GameObject::Create("parent"), GameObject::Create("child"),
          GameObject::Create("other")};
    r.grand->transform().setPosition({0, 0, 10});
    r.parent->transform().SetParent(&r.grand->transform(), false);
    r.parent->transform().setLocalPosition({0, 1, 0});
    r.child->transform().SetParent(&r.parent->transform(), false);
    r.other->transform().setPosition({20, 0, 0});
    if (c.onBody) {
      r.child->setLayer(9);  // the body's object decides the part's layer
      r.parent->setLayer(9);
      r.parent->AddComponent<Rigidbody>()->setIsKinematic(true);
    }
    auto* sphere = r.child->AddComponent<SphereCollider>();
    sphere->setRadius(0.5f);
    Steps(1);
    c.move(r);
    ExpectFollows(*sphere, 0.5f, c.name);
    Steps(1);
    ExpectFollows(*sphere, 0.5f, c.name);
  }
}

// A transform that moved and died before the next sync leaves nothing behind.
TEST_F(TransformFollowTest, MovedThenDestroyedBeforeTheStep) {
  GameObject* a = Ball("a", {0, 0, 0}, 0.5f, true);
  GameObject* b = Box("b", {3, 0, 0}, {1, 1, 1});
  Steps(1);
  a->transform().setPosition({1, 0, 0});
  b->transform().setPosition({4, 0, 0});
  DestroyImmediate(a);
  Steps(2);
  EXPECT_NEAR(Get<BoxCollider>(b)->bounds().center.x, 4.0f, 1e-3f);
  EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
}

// Several colliders on one transform: whichever of them leaves the world (the first one in
// too), the others still follow every move, and one that comes back does as well.
TEST_F(TransformFollowTest, CollidersSharingATransformFollowWhicheverLeaves) {
  for (int leaving = 0; leaving < 3; ++leaving) {
    Engine::Reset();
    GameObject* go = GameObject::Create("cluster");
    SphereCollider* spheres[3];
    for (int i = 0; i < 3; ++i) {
      spheres[i] = go->AddComponent<SphereCollider>();
      spheres[i]->setRadius(0.5f);
      spheres[i]->setCenter({2.0f * static_cast<float>(i), 0, 0});
    }
    Steps(1);
    spheres[leaving]->setEnabled(false);
    go->transform().setPosition({0, 0, 7});
    Steps(1);
    for (int i = 0; i < 3; ++i)
      if (i != leaving) ExpectFollows(*spheres[i], 0.5f, "stayed");
    spheres[leaving]->setEnabled(true);
    go->transform().setPosition({0, 3, -4});
    Steps(1);
    for (SphereCollider* c : spheres) ExpectFollows(*c, 0.5f, "back");
  }
}

}  // namespace
}  // namespace physics_test
