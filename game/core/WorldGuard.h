// Keeps everything that moves on the map: once a frame for the crocodile and twice a second
// for every character mover, non-kinematic body and navigation agent, anything that has left
// the map's square or sunk more than a metre below the ground or the sea surface is put back
// on the nearest navigation mesh point, with a line in the log. Kinematic bodies and objects
// without a body are moved by scripts (a flock flying off) and are left alone. One per play
// level; the level sets the map and the surface.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace game {

class WorldGuard : public engine::Component {
 public:
  static constexpr float kSinkTolerance = 1.0f;  // metres below the surface before it counts
  static constexpr float kSweepSeconds = 0.5f;   // between two checks of the whole level

  static inline engine::Ref<WorldGuard> Instance;

  float halfSize = 150.0f;  // metres: the map is the square ±halfSize around the origin, in x and z
  float edgeMargin = 1.0f;  // metres: put back further in than this from the edge
  // Height of what an object stands or swims on at (x, z): the ground, or the sea surface where
  // the sea covers it.
  std::function<float(float x, float z)> surfaceHeight;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // How far the lowest point of the object's mover (or body, or origin) is above the surface;
  // 0 without a surface.
  float Clearance(const engine::GameObject& go) const;
  // The same for onlookers (the console, the demo): the physics world is not synced for it, so
  // a look leaves the run as it would have been (and a replay, which does not look, equal).
  float ClearanceSeen(const engine::GameObject& go) const;
  bool OnMap(const engine::Vector3& p) const;

  // Puts `go` back when it is off the map or sunk; true when it did.
  bool Guard(engine::GameObject& go);

 private:
  float ClearanceOf(const engine::GameObject& go, bool sync) const;
  void SweepLevel();
  float sinceSweep_ = 0.0f;
};

}  // namespace game
