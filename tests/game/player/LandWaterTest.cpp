// Land and water: the shore walk into the sea and back, the capsule centre on each side, the
// wake and idle splash, the land probe re-arming the shore edge, and footprints.
#include <cmath>

#include "tests/game/player/PlayerWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;

class LandWaterTest : public PlayerWorld {
 protected:
  engine::GameObject* Effect(const std::string& name, bool shown) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(shown);
    return go;
  }
};

TEST_F(LandWaterTest, AWalkOverTheShoreEdgeSwimsAndClimbsBackOut) {
  AddHub();
  SpawnCrocodile({0, 0, -4});  // facing the sea (+z)
  Frame(5);
  EXPECT_FALSE(contacts->OnWater);
  Stick(0, 1);
  Run(0.5f);
  EXPECT_TRUE(player->isWalking);
  ASSERT_TRUE(water1->enabled());

  Run(1.0f);  // onto the ledge: it gives way
  EXPECT_FALSE(water1->enabled());
  EXPECT_GE(sounds->Count("playSwimSound"), 1);
  Run(1.5f);
  EXPECT_TRUE(contacts->OnWater);
  EXPECT_TRUE(player->isSwimming);
  EXPECT_FALSE(player->isWalking);
  EXPECT_FALSE(contacts->GoDown) << "water contact ends the drop";
  EXPECT_LT(Position().y, kSeaLevel - 0.3f) << "the body sits low in the water";
  EXPECT_NEAR(cc->center().y, kWaterCenter.y, 0.05f);

  Stick(1, 0);  // turn round on the spot, toward land
  Run(180.0f / player->turnSpeed);
  Stick(0, 1);
  Run(3.0f);
  EXPECT_FALSE(contacts->OnWater);
  EXPECT_TRUE(player->isWalking);
  Run(1.0f);
  EXPECT_TRUE(probe->TriggeredLand) << "the probe, 4 m behind, is over land now";
  EXPECT_LT(cc->center().y, kWaterCenter.y - 0.01f) << "and lets the capsule down";
  EXPECT_FALSE(water1->enabled()) << "after the sea the edge waits three seconds of moving on land";
  Run(3.0f);
  EXPECT_TRUE(water1->enabled());
  Run(1.0f);
  EXPECT_NEAR(cc->center().y, kLandCenter.y, 0.05f);
  EXPECT_GT(Position().y, -0.05f) << "standing on the land again";
  EXPECT_TRUE(player->isWalking);
}

TEST_F(LandWaterTest, TheLandProbeTrailsFourMetresBehind) {
  AddHub();
  SpawnCrocodile({5, 0, -10}, 90.0f);
  Frame(2);
  Vector3 p = probe->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, -10.0f, 1e-3f);
}

TEST_F(LandWaterTest, WithoutTheHubTheProbeStaysPut) {
  SpawnCrocodile({5, 0, -10}, 90.0f);
  Vector3 p = probe->transform().position();
  Stick(0, 1);
  Run(1.0f);
  EXPECT_EQ(probe->transform().position(), p);
}

TEST_F(LandWaterTest, TouchingWaterWithTheStickCentredSplashesWithoutWake) {
  engine::GameObject* wake = Effect("Water Fountain Mod", true);
  engine::GameObject* splash = Effect("Splash", false);
  SpawnCrocodile({0, kSeaLevel + 0.2f, 10});
  contacts->WaterSplashForIdle = splash;
  Frame(10);
  EXPECT_FALSE(wake->activeSelf()) << "the wake starts hidden";
  EXPECT_TRUE(contacts->OnWater);
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_FALSE(animator->GetBool("IdleSwim")) << "no wake was on: no swim-idle";
  EXPECT_FALSE(player->isSwimming) << "a centred stick selects no state";

  Stick(0, 1);
  Run(0.5f);
  EXPECT_TRUE(wake->activeSelf());
  EXPECT_TRUE(player->isSwimming);
  Stick(0, 0);
  Frame(2);
  EXPECT_FALSE(wake->activeSelf());
  EXPECT_TRUE(animator->GetBool("IdleSwim") || animator->GetCurrentAnimatorStateInfo(0).IsName("IdleSwim"))
      << "the wake was on: swim-idle";
  EXPECT_TRUE(splash->activeSelf());
}

struct SnapCase {
  int level;
  bool snaps;
};

TEST_F(LandWaterTest, TheFirstLandContactSnapsTheCapsuleOnlyOnSomeLevels) {
  const SnapCase cases[] = {{0, true},  {3, true},   {5, true},  {6, false},
                            {7, false}, {20, false}, {21, true}, {23, true}};
  for (const auto& c : cases) {
    SetUp();
    UserPrefs::currentLevel = c.level;
    SpawnCrocodile({0, 0, -10});
    const Vector3 odd{0.0f, 0.8f, 0.0f};
    cc->setCenter(odd);
    Frame(3);
    EXPECT_EQ(contacts->OneTimeOnly, c.snaps) << "level " << c.level;
    // The snap puts the centre at the land value at once; otherwise only the blend toward it
    // (the shore edge is armed) moves it, a little per frame.
    if (c.snaps) {
      EXPECT_NEAR(cc->center().z, kLandCenter.z, 0.02f) << "level " << c.level;
    } else {
      EXPECT_GT(std::fabs(cc->center().z - kLandCenter.z), 0.05f) << "level " << c.level;
    }
    cc->setCenter(odd);
    water1->setEnabled(false);  // nothing blends now: a second snap would show
    Frame(3);
    EXPECT_EQ(cc->center(), odd) << "level " << c.level << ": the snap happens once";
  }
}

TEST_F(LandWaterTest, WaterFirstMeansNoLaterLandSnap) {
  UserPrefs::currentLevel = 3;
  SpawnCrocodile({0, kSeaLevel + 0.2f, 10});
  Frame(3);
  EXPECT_TRUE(contacts->OneTimeOnly);
}

TEST_F(LandWaterTest, TheProbeTimerStandsStillWhileTheStickIsCentred) {
  AddHub();
  SpawnCrocodile({0, 0, -20});
  Frame(3);
  water1->setEnabled(false);
  probe->timer = 1.0f;
  Run(3.0f);
  EXPECT_FLOAT_EQ(probe->timer, 1.0f);
  EXPECT_FALSE(water1->enabled());
  Stick(0.5f, 0);  // turning counts as moving
  Run(0.5f);
  EXPECT_LT(probe->timer, 0.6f);
  Run(0.6f);
  EXPECT_TRUE(water1->enabled());
  EXPECT_NEAR(probe->timer, 1.0f, 0.05f);
}

TEST_F(LandWaterTest, TheCapsuleCentreFollowsTheEdgeTheWaterAndTheBoat) {
  SpawnCrocodile({0, 0, -20});
  Frame(2);
  // Armed edge on land: the centre eases to the land value.
  cc->setCenter({0, 2, 0});
  Frame();
  EXPECT_NEAR(cc->center().y, 2.0f + (kLandCenter.y - 2.0f) * 4.0f * kDt, 1e-4f);
  // Dropping with the stick pushed: toward the water value (the armed-edge rule is off).
  water1->setEnabled(false);
  contacts->GoDown = true;
  Stick(0, 0.5f);
  cc->setCenter(kLandCenter);
  Frame();
  EXPECT_GT(cc->center().y, kLandCenter.y);
  // A boat pins the centre wherever the animal is.
  contacts->boatHit = true;
  contacts->OnWater = true;
  Frame();
  EXPECT_EQ(cc->center(), PlayerCollisionController::kBoatHitCenter);
}

TEST_F(LandWaterTest, FootprintsPlayOnLandFacingTheAnimalAndNotInWater) {
  SpawnCrocodile({0, 0, -20}, 30.0f);
  engine::GameObject* prints[4];
  for (int i = 0; i < 4; ++i) prints[i] = Effect("Print" + std::to_string(i), false);
  contacts->frontLeft = prints[0];
  contacts->frontRight = prints[1];
  contacts->rearLeft = prints[2];
  contacts->rearRight = prints[3];
  player->gameObject().SendMessage("FootPrintsFront");
  EXPECT_TRUE(prints[0]->activeSelf() && prints[1]->activeSelf());
  EXPECT_FALSE(prints[2]->activeSelf() || prints[3]->activeSelf());
  EXPECT_NEAR(prints[0]->transform().eulerAngles().y, 30.0f, 0.01f);
  contacts->OnWater = true;
  player->gameObject().SendMessage("FootPrintsRear");
  EXPECT_FALSE(prints[2]->activeSelf());
}

TEST_F(LandWaterTest, WalkingPlaysTheFootstepEventsOfTheWalkAnimation) {
  SpawnCrocodile({0, 0, -20});
  engine::GameObject* left = Effect("PrintL", false);
  contacts->frontLeft = left;
  Stick(0, 1);
  Run(1.5f);
  EXPECT_TRUE(left->activeSelf());
}

TEST_F(LandWaterTest, ContactsDoNothingOutsideGameplay) {
  gm->isGameplay = false;
  SpawnCrocodile({0, kSeaLevel + 0.2f, 10});
  Stick(0, 1);
  Run(0.5f);
  EXPECT_FALSE(contacts->OnWater);
  EXPECT_FALSE(player->isSwimming);
}

}  // namespace
}  // namespace game::testing
