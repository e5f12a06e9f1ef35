// The layers that decide what meets what in the physics world. Each trigger volume sits on a
// layer that meets only what its callbacks look for, so the wide ones never test the terrain or
// the crowd; solids stay on the render layers (Default, "Props", "NPC"), which meet each other.
#pragma once

namespace content {

inline constexpr int kPlayerLayer = 11;        // the crocodile's mover (tag "Player")
inline constexpr int kPlayerSensorLayer = 12;  // triggers that wait for the crocodile: NPC detection, flocks, pickups, chests
inline constexpr int kPreySensorLayer = 13;    // triggers that wait for prey: mouths, attack and marking range, activation range
inline constexpr int kGroundProbeLayer = 14;   // triggers that tell land ("Land") from sea ("Water")
inline constexpr int kBeachBallLayer = 15;     // the beach ball, caught by the players' hands and flee spheres
inline constexpr int kBuoyLayer = 16;          // buoys, which stop bobbing when a detection sphere leaves them
inline constexpr int kTapTargetLayer = 17;     // what a tap ray looks for: the prey markers' images
inline constexpr int kCrocodileBodyLayer = 18;  // the crocodile's body trigger (tag "Player"), not its mover
inline constexpr int kBodySensorLayer = 19;     // triggers that keep the mover out and wait for the body: swimmers', hunters'

// Names the layers and sets the collision matrix.
void DefineCollisionLayers();

}  // namespace content
