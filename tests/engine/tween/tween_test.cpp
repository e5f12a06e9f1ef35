// Tweens: they arrive on time, follow the time scale, and clean up after themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

using namespace engine;

namespace {

// Sixty frames make one second, so the frame counts below read directly as sixtieths of a tween's
// duration.
constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // The time scale is global and some tests change it, so it is set back both before and after
    // each one.
    Time::setTimeScale(1.0f);
    go = GameObject::Create("Box");
  }
  void TearDown() override {
    Time::setTimeScale(1.0f);
    Engine::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
  }
  Vector3 pos() const { return go->transform().position(); }
  Vector3 scale() const { return go->transform().localScale(); }
  // Not owned by the fixture: Engine::Reset ends the object's life, and a test that resets halfway
  // must create a new one.
  GameObject* go = nullptr;
};

// For values along the way, where float steps add up; end points are compared with EXPECT_EQ
// because a tween must land exactly on its target.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweenTest, AMoveArrivesExactlyWhenItsTimeIsUp) {
  int completions = 0;
  Tween::MoveTo(*go, {0, -5, 10}, 1.0f)->onComplete = [&] { ++completions; };
  Frames(30);
  ExpectNear(pos(), {0, -2.5f, 5});
  // 59 of 60 frames are done, so neither the arrival nor the completion may have happened yet.
  Frames(29);
  EXPECT_LT(pos().z, 10.0f);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(pos(), Vector3(0, -5, 10));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::Count(*go), 0);
  EXPECT_EQ(go->GetComponent<MoveTween>(), nullptr);  // removed at the end of that frame
  Frames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EasesShapeTheWayButNotTheEnd) {
  struct Case {
    Ease ease;
    float atHalf;  // progress at half time
  };
  // At half time InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75. The OutBack row takes
  // its value from ApplyEase itself, so it shows only that the tween uses that curve.
  const Case cases[] = {
      {Ease::Linear, 0.5f},  {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f}, {Ease::InSine, 1 - std::cos(math::kPi / 4)}, {Ease::OutSine, std::sin(math::kPi / 4)},
      {Ease::OutBack, ApplyEase(Ease::OutBack, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // Each ease gets a new engine and object, so that it starts from the origin with no tween left
    // over.
    Engine::Reset();
    go = GameObject::Create("Box");
    Tween::MoveTo(*go, {10, 0, 0}, 1.0f, c.ease);
    Frames(30);
    EXPECT_NEAR(pos().x, 10 * c.atHalf, 1e-3);
    Frames(30);
    EXPECT_EQ(pos().x, 10.0f);
  }
  // The overshooting ease goes past the target on its way.
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_EQ(ApplyEase(Ease::OutBack, 1.0f), 1.0f);
  EXPECT_EQ(ApplyEase(Ease::InOutBack, 0.0f), 0.0f);
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroUnlessToldToIgnoreIt) {
  auto* other = GameObject::Create("Other");
  Tween::MoveTo(*go, {4, 0, 0}, 1.0f);
  Tween::MoveTo(*other, {4, 0, 0}, 1.0f)->ignoreTimeScale = true;
  Frames(15);
  Time::setTimeScale(0.0f);
  // The scaled tween keeps the quarter it had covered, 1 of 4, while the other has real seconds to
  // spare and finishes.
  Frames(120);
  ExpectNear(pos(), {1, 0, 0});
  EXPECT_EQ(other->transform().position(), Vector3(4, 0, 0));
  Time::setTimeScale(0.5f);
  // 60 frames at half speed add 0.5 s to the 0.25 s done before: three quarters of 4 is 3.
  Frames(60);
  ExpectNear(pos(), {3, 0, 0});
}

TEST_F(TweenTest, LocalMovesFollowTheParent) {
  auto* parent = GameObject::Create("Parent");
  parent->transform().setPosition({100, 0, 0});
  // Passing false keeps the local position, so the object sits at the parent's origin and the
  // local target ends at x = 100 in the world.
  go->transform().SetParent(&parent->transform(), false);
  Tween::MoveToLocal(*go, {0, 2, 0}, 0.5f);
  Frames(30);
  EXPECT_EQ(go->transform().localPosition(), Vector3(0, 2, 0));
  ExpectNear(pos(), {100, 2, 0});
}

TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartingPoint) {
  auto* t = Tween::MoveTo(*go, {0, 0, 6}, 1.0f);
  t->delay = 0.5f;
  Frames(20);
  go->transform().setPosition({0, 0, 3});  // moved during the delay: the tween starts from here
  // Ten frames use up the rest of the 0.5 s delay and 30 cover half the move: from 3 to 6 that is
  // 4.5, whereas a start kept from before the delay would give 3.
  Frames(10 + 30);
  ExpectNear(pos(), {0, 0, 4.5f});
  Frames(30);
  EXPECT_EQ(pos(), Vector3(0, 0, 6));
}

TEST_F(TweenTest, KillingOrDestroyingStopsItWithoutCompletion) {
  int completions = 0;
  auto* t = Tween::MoveTo(*go, {10, 0, 0}, 1.0f);
  t->onComplete = [&] { ++completions; };
  Frames(30);
  // A killed move leaves the object where it was, here halfway at 5, and doesn't call onComplete.
  t->Kill();
  Frames(60);
  ExpectNear(pos(), {5, 0, 0});
  EXPECT_EQ(Tween::Count(*go), 0);

  auto* u = Tween::MoveTo(*go, {0, 0, 0}, 1.0f);
  u->onComplete = [&] { ++completions; };
  Frames(30);
  Destroy(u);
  Frames(1);  // gone at the end of this frame
  // Read only after the frame in which the tween goes, since that frame may still move the object:
  // from 5 to 0, frame 30 stands at 2.5 and frame 31 at about 2.42.
  Vector3 left = pos();
  Frames(60);
  EXPECT_EQ(pos(), left);
  EXPECT_GT(left.x, 2.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(TweenSystem::Get().count(), 0u);
}

TEST_F(TweenTest, ANewMoveReplacesAnUnfinishedOne) {
  Tween::MoveTo(*go, {0, -5, 0}, 5.0f);
  Frames(174);  // 2.9 s
  Tween::MoveTo(*go, {0, 5, 0}, 5.0f);
  Frames(1);
  EXPECT_EQ(Tween::Count(*go), 1);
  // The old move had reached -2.9. The new one starts from there and adds 7.9 / 300 in its first
  // frame, giving about -2.87; a start from rest would fail the bound below.
  float start = pos().y;
  Frames(300);
  EXPECT_EQ(pos().y, 5.0f);
  EXPECT_LT(start, -2.8f);
}

TEST_F(TweenTest, APunchSwingsOutAndComesBackToTheSameScale) {
  go->transform().setLocalScale({1, 1, 1});
  Tween::PunchScale(*go, {1.3f, 1.3f, 1.3f}, 2.0f);
  float peak = 1.0f;
  // One frame short of the full 120, so the peak is measured while the punch is still swinging. An
  // amount of 1.3 on a scale of 1 may not exceed 2.3.
  for (int i = 0; i < 119; ++i) {
    Frames(1);
    peak = std::max(peak, scale().x);
  }
  EXPECT_GT(peak, 2.0f);
  EXPECT_LT(peak, 2.3f + 1e-4f);
  Frames(1);
  EXPECT_EQ(scale(), Vector3(1, 1, 1));

  // Punches started before the last one ended do not creep the scale upwards.
  for (int k = 0; k < 5; ++k) {
    Tween::PunchScale(*go, {1.3f, 1.3f, 1.3f}, 2.0f);
    Frames(7);
  }
  Frames(120);
  EXPECT_EQ(scale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, AShakeStaysWithinItsAmountAndEndsAtRest) {
  go->transform().setLocalScale({1, 1, 1});
  Tween::ShakeScale(*go, {0, -5, 0}, 1.0f);
  bool moved = false;
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    // The x amount is 0, so that axis must not move at all.
    EXPECT_EQ(scale().x, 1.0f);
    EXPECT_LE(std::abs(scale().y - 1.0f), 5.0f);
    moved = moved || scale().y != 1.0f;
  }
  EXPECT_TRUE(moved);
  Frames(1);
  EXPECT_EQ(scale(), Vector3(1, 1, 1));

  auto* s = Tween::ShakeScale(*go, {1, 1, 1}, 1.0f);
  Frames(10);
  // Unlike a killed move, a killed shake puts the scale back at once, without waiting for another
  // frame.
  s->Kill();
  EXPECT_EQ(scale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, StopRemovesEveryTweenOnTheObjectOnly) {
  auto* other = GameObject::Create("Other");
  Tween::MoveTo(*go, {1, 0, 0}, 1.0f);
  Tween::PunchScale(*go, {1, 1, 1}, 1.0f);
  Tween::MoveTo(*other, {1, 0, 0}, 1.0f);
  Frames(10);
  // Stop returns how many tweens it ended, and the stopped punch gives back the original scale in
  // the same call.
  EXPECT_EQ(Tween::Stop(*go), 2);
  EXPECT_EQ(Tween::Count(*go), 0);
  EXPECT_EQ(scale(), Vector3(1, 1, 1));
  Frames(50);
  EXPECT_EQ(other->transform().position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, ACompletionMayStartTheNextStep) {
  int legs = 0;
  // Refers to itself by reference, so next must stay alive while any leg may still complete; as a
  // local of the test it outlives the frames run here.
  std::function<void()> next = [&] {
    ++legs;
    if (legs < 3) Tween::MoveTo(*go, {0, legs % 2 ? 1.0f : 0.0f, 0}, 0.5f)->onComplete = next;
  };
  Tween::MoveTo(*go, {0, 1, 0}, 0.5f)->onComplete = next;
  // Exactly three legs of 30 frames: a leg started inside a completion must not lose a frame, or
  // the third would not be done yet.
  Frames(30 * 3);
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(Tween::Count(*go), 0);
}

TEST_F(TweenTest, APausedObjectPausesItsTweens) {
  Tween::MoveTo(*go, {6, 0, 0}, 1.0f);
  Frames(30);
  go->SetActive(false);
  Frames(60);
  ExpectNear(pos(), {3, 0, 0});
  go->SetActive(true);
  // The inactive second counts for nothing: 30 + 29 active frames give 59/60 of 6, which is 5.9.
  Frames(29);
  ExpectNear(pos(), {5.9f, 0, 0});
  Frames(1);
  EXPECT_EQ(pos(), Vector3(6, 0, 0));
}

}  // namespace
