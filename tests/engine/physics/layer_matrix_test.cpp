// The layer collision matrix: layers kept apart never meet — no trigger or collision events,
// no contact response, the mover passes — and changes of the matrix or of an object's layer
// take effect on pairs already touching.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Layers run from 0 to 31; these three stay clear of 0, the default, so objects without a set
// layer aren't affected by the matrix changes here.
constexpr int kZoneLayer = 12;
constexpr int kBallLayer = 13;
constexpr int kOtherLayer = 14;

class LayerMatrixTest : public PhysicsTest {
 protected:
  // Lets every pair of layers meet again, so that a pair ignored in one test doesn't stay ignored
  // in the next.
  void TearDown() override {
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    PhysicsTest::TearDown();
  }
};

TEST_F(LayerMatrixTest, OnlyLayersThatMeetReportTriggers) {
  struct Case {
    const char* name;
    int zoneLayer, ballLayer;
    bool heard;
  };
  const Case cases[] = {
      {"kept apart", kZoneLayer, kBallLayer, false},
      {"kept apart, the other way round", kBallLayer, kZoneLayer, false},
      {"a layer the zone still meets", kZoneLayer, kOtherLayer, true},
      {"a layer kept apart from itself", kOtherLayer, kOtherLayer, false},
      {"the default layers", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer);
    Physics::IgnoreLayerCollision(kOtherLayer, kOtherLayer);
    // Asked in the opposite order to the call that set it: the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBallLayer, kZoneLayer));
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 1, 4}, true);
    // Layers are set before the first step, so this covers pairs that never touched; changes
    // during contact have their own test below.
    zone->setLayer(c.zoneLayer);
    GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
    ball->setLayer(c.ballLayer);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    Steps(100);

    // The ball falls from y = 3 right through the 1 m thick zone, giving one enter and one exit.
    // The enter is read from the zone's log and the exit from the ball's, so both sides are
    // checked.
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), c.heard ? 1 : 0);
    EXPECT_EQ(ballLog->Count("TriggerExit"), c.heard ? 1 : 0);
    // Undone per case as well, so the next row starts from a matrix where all layers meet.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
  }
}

TEST_F(LayerMatrixTest, BodiesOnLayersKeptApartFallThroughEachOther) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  floor->setLayer(kZoneLayer);
  GameObject* kept = Ball("kept", {-2, 1, 0}, 0.25f);
  kept->setLayer(kBallLayer);
  GameObject* caught = Ball("caught", {2, 1, 0}, 0.25f);
  caught->setLayer(kOtherLayer);
  auto* keptLog = kept->AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer);

  Steps(100);

  // Far below the floor's 1 m thickness, so the ball went through and didn't just sink in.
  EXPECT_LT(kept->transform().position().y, -5.0f);
  EXPECT_EQ(keptLog->Total(), 0);
  // The control: the same floor holds a ball of radius 0.25 whose layer it still meets.
  EXPECT_NEAR(caught->transform().position().y, 0.25f, 0.05f);
}

// Inside the zone all along; what changes is whether the two may meet.
TEST_F(LayerMatrixTest, ChangingTheMatrixOrALayerEndsAndStartsTouchingPairs) {
  struct Case {
    const char* name;
    // Plain function pointers, which the lambdas below convert to because they capture nothing.
    void (*apart)(GameObject* ball);
    void (*together)(GameObject* ball);
  };
  const Case cases[] = {
      {"the matrix", [](GameObject*) { Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer); },
       [](GameObject*) { Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer, false); }},
      {"the ball's layer", [](GameObject* b) { b->setLayer(kOtherLayer); },
       [](GameObject* b) { b->setLayer(kBallLayer); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    // Prepared for the second case, where moving the ball to kOtherLayer is what parts the pair;
    // the first case never uses that layer.
    Physics::IgnoreLayerCollision(kZoneLayer, kOtherLayer);
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->setLayer(kZoneLayer);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f, true);
    ball->setLayer(kBallLayer);
    Steps(3);
    ASSERT_EQ(log->Count("TriggerEnter"), 1);

    c.apart(ball);
    Steps(3);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // Total rather than the exit count, so that a stray stay or a second enter while apart would
    // also be noticed.
    const int heard = log->Total();
    Steps(3);
    EXPECT_EQ(log->Total(), heard);  // nothing while apart

    c.together(ball);
    // Neither object has moved, so a second enter after one step shows that the overlap is looked
    // at again when the layers may meet.
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
    // Both pairs are restored here because the next case begins without passing through TearDown.
    Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer, false);
    Physics::IgnoreLayerCollision(kZoneLayer, kOtherLayer, false);
  }
}

TEST_F(LayerMatrixTest, MoverPassesThroughSolidsOnLayersItDoesNotMeet) {
  Box("ground", {0, -0.5f, 0}, {60, 1, 60});
  GameObject* wall = Box("wall", {0, 1, 3}, {10, 2, 0.5f});
  wall->setLayer(kZoneLayer);
  GameObject* go = GameObject::Create("mover");
  go->setLayer(kBallLayer);
  auto* cc = go->AddComponent<CharacterController>();
  cc->setCenter({0, 1, 0});
  auto walk = [&] {
    // Back to the start, a little above the ground, so both walks make the same attempt with the
    // same objects.
    go->transform().setPosition({0, 0.01f, 0});
    for (int i = 0; i < 60; ++i) {
      Engine::Get().Frame(Time::kFixedDeltaTime);
      cc->Move({0, -0.01f, 0.1f});
    }
    return go->transform().position().z;
  };
  // The wall's near face is at z = 2.75, while 60 free Moves would reach z = 6.
  EXPECT_LT(walk(), 3.0f);  // blocked
  // Set with wall and mover already in the world, so the next walk has to follow the new matrix
  // without either being rebuilt.
  Physics::IgnoreLayerCollision(kZoneLayer, kBallLayer);
  EXPECT_GT(walk(), 5.0f);  // through; the ground still holds it
  EXPECT_NEAR(go->transform().position().y, 0.0f, 0.1f);
}

}  // namespace
}  // namespace physics_test
