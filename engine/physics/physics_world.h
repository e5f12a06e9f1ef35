// PhysicsWorld: the engine system that runs the physics. Created and registered with the Engine
// the first time a collider, body or query needs it; lives for the whole process. Each fixed
// step: Transforms moved by game code are copied to their bodies, Bullet steps, dynamic bodies
// write their pose back, then trigger and collision enter/stay/exit go out.
#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace engine {

namespace detail {
class WorldImpl;
}

// Events come from the difference between this step's touching pairs and the last one's.
// A pair with a trigger reports when either side moves (belongs to a rigid body, kinematic or
// not, or is a character mover); a pair of solid colliders reports when either side belongs to
// a non-kinematic rigid body. Callbacks go to every enabled component of both colliders'
// objects and, for a collider on a child of its rigid body, of the body's object too. A
// collider that leaves the world (disabled, deactivated, destroyed) or a pair that becomes
// ignored drops its pairs silently: no exit.
class PhysicsWorld final : public System {
 public:
  static PhysicsWorld& Get();

  void FixedStep(float dt) override;
  void OnSceneUnloaded() override;

  // Wall-clock seconds of the last raw Bullet stepSimulation, and of the whole last step
  // (sync, simulation, write-back, pair diff and callbacks).
  double lastRawStepSeconds() const;
  double lastStepSeconds() const;

  int colliderCount() const;     // colliders in the world
  int bodyCount() const;         // rigid bodies enabled
  int touchingPairCount() const; // reporting pairs after the last step

  detail::WorldImpl& impl() { return *impl_; }

 private:
  PhysicsWorld();
  ~PhysicsWorld() override;
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
