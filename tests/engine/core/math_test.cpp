// The coordinate and angle conventions every Part's numbers rely on.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/math.h"

using namespace engine;
using namespace engine::math;

namespace {

// Compares each axis on its own with a small tolerance, since rotations built from sines and
// cosines do not land on exact values.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The arguments are pitch, yaw and roll in degrees: yaw takes +z to +x, positive pitch takes it
// down to -y, and roll lifts +x to +y.
TEST(MathTest, YawTurnsForwardTowardsRightAndPitchTiltsItDown) {
  ExpectVec(Euler(0, 90, 0) * kForward, {1, 0, 0});
  ExpectVec(Euler(90, 0, 0) * kForward, {0, -1, 0});
  ExpectVec(Euler(0, 0, 90) * kRight, {0, 1, 0});
}

TEST(MathTest, EulerRoundTripsInZxyOrder) {
  struct Case { Vector3 e; };
  // The angles are already in the form that EulerAngles returns: 350 comes back as 350, not -10,
  // and pitch stays within 90 degrees of level. A steeper pitch has a second triple for the same
  // rotation and could fail the comparison of numbers.
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 100, 5}}, Case{{45, 270, 0}}, Case{{0, 0, 0}}}) {
    Vector3 back = EulerAngles(Euler(c.e));
    Quaternion a = Euler(c.e), b = Euler(back);
    EXPECT_LT(Angle(a, b), 0.01f) << c.e.x << "," << c.e.y << "," << c.e.z;
    ExpectVec(back, c.e, 0.01f);
  }
}

TEST(MathTest, LookRotationAndRotateTowards) {
  Quaternion q = LookRotation({1, 0, 0});
  EXPECT_NEAR(EulerAngles(q).y, 90.0f, 1e-3f);
  ExpectVec(q * kForward, {1, 0, 0});
  // The target is 90 degrees away, so the step stops at its limit of 30.
  Quaternion step = RotateTowards(kIdentity, q, 30.0f);
  EXPECT_NEAR(Angle(kIdentity, step), 30.0f, 1e-2f);
  // A zero vector has no direction to look in, and identity is the agreed answer.
  EXPECT_EQ(LookRotation({0, 0, 0}), kIdentity);
}

TEST(MathTest, AnglesTakeTheShortestWayRound) {
  // 10 - 350 is -340, and adding a full turn gives 20.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  // 350 plus half of 20; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Clamp01(2), 1);
}

TEST(TransformTest, ParentingKeepsWorldPoseAndComposes) {
  Engine::Reset();
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c");
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  c->transform().setPosition({10, 0, 5});
  c->transform().SetParent(&p->transform());
  ExpectVec(c->transform().position(), {10, 0, 5});
  // The child sits 5 along world z from its parent. Yawed by 90, the parent's own x axis points
  // along -z, hence -5 in x.
  ExpectVec(c->transform().localPosition(), {-5, 0, 0});
  p->transform().setPosition({0, 0, 0});
  ExpectVec(c->transform().position(), {0, 0, 5});
  ExpectVec(p->transform().InverseTransformPoint(c->transform().position()), {-5, 0, 0});
  c->transform().SetParent(&c->transform());  // a cycle is refused
  EXPECT_EQ(c->transform().parent(), &p->transform());
  Engine::Reset();
}

}  // namespace
