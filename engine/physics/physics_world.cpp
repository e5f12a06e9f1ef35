/*
 * Creates the physics system on first use and passes the engine's fixed steps and scene unloads to
 * the implementation it owns. PhysicsWorld::Get creates the system; ExistingWorld only looks, and
 * returns null until then.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/internal/world_impl.h"

namespace engine {

namespace {
PhysicsWorld* g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  // Lives for the process, like the Engine that holds it.
  static PhysicsWorld* world = [] {
    // AddSystem runs before g_world is set, so ExistingWorld still returns null while the system
    // is being registered.
    auto* w = new PhysicsWorld();
    Engine::Get().AddSystem(w);
    g_world = w;
    return w;
  }();
  return *world;
}

namespace detail {
WorldImpl* ExistingWorld() { return g_world ? &g_world->impl() : nullptr; }
}  // namespace detail

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::OnSceneUnloaded() { impl_->PrunePairs(); }

double PhysicsWorld::lastRawStepSeconds() const { return impl_->lastRawSeconds; }
double PhysicsWorld::lastStepSeconds() const { return impl_->lastStepSeconds; }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::touchingPairCount() const { return impl_->pairCount(); }

}  // namespace engine
