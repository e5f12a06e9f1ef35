#include "content/collision_layers.h"

#include <initializer_list>

#include "content/levels/coast_level.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace content {
namespace {

constexpr int kDefaultLayer = 0;
constexpr int kWaterLayer = 4;

// `layer` meets the listed layers only.
void MeetOnly(int layer, std::initializer_list<int> others) {
  for (int l = 0; l < 32; ++l) engine::Physics::IgnoreLayerCollision(layer, l, true);
  for (int l : others) engine::Physics::IgnoreLayerCollision(layer, l, false);
}

}  // namespace

void DefineCollisionLayers() {
  engine::LayerMask::Define(kPlayerLayer, "Player");
  engine::LayerMask::Define(kPlayerSensorLayer, "PlayerSensor");
  engine::LayerMask::Define(kPreySensorLayer, "PreySensor");
  engine::LayerMask::Define(kGroundProbeLayer, "GroundProbe");
  engine::LayerMask::Define(kBeachBallLayer, "BeachBall");
  engine::LayerMask::Define(kBuoyLayer, "Buoy");
  engine::LayerMask::Define(kTapTargetLayer, "TapTarget");
  engine::LayerMask::Define(kCrocodileBodyLayer, "CrocodileBody");
  engine::LayerMask::Define(kBodySensorLayer, "BodySensor");

  // Detection spheres answer the crocodile ("Player"); the beach-ball players' flee spheres
  // report to the hands' handler on the same body, which waits for the ball; buoys watch
  // detection spheres leave.
  MeetOnly(kPlayerSensorLayer, {kPlayerLayer, kBeachBallLayer, kBuoyLayer});
  // Mouths, ranges and the activation range look for NPC bodies and prey ("Enemy", "Animal").
  MeetOnly(kPreySensorLayer, {level::kNPCLayer});
  // The land probe and the rivals' bodies tell "Land" from "Water": the ground, sea and land volumes.
  MeetOnly(kGroundProbeLayer, {kDefaultLayer, kWaterLayer, level::kPropsLayer});
  // The ball: the hands (on the NPC body) and the flee spheres.
  MeetOnly(kBeachBallLayer, {level::kNPCLayer, kPlayerSensorLayer});
  // The swimmers' and hunters' detectors and the swimmers' front triggers keep the mover out and
  // answer the body trigger, which nothing else sees: the crocodile's detection spheres and
  // pickups meet it once, through its mover. The hunter's detector is a detection sphere to buoys.
  MeetOnly(kBodySensorLayer, {kPlayerLayer, kCrocodileBodyLayer});
  MeetOnly(kCrocodileBodyLayer, {kBodySensorLayer});
  MeetOnly(kBuoyLayer, {kPlayerSensorLayer, kBodySensorLayer});
}

}  // namespace content
