// Back to an empty runtime before a test builds a scene: no objects, scenes, prefabs, animator
// controllers, state scripts or layer collision matrix are left from an earlier test in the
// same process.
#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace testing_support {

// Every pair of layers meets again, as in a fresh process: the matrix is process-wide and the
// game's content defines its own.
inline void ResetLayerCollisions() {
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) engine::Physics::IgnoreLayerCollision(a, b, false);
}

inline void ResetRuntime() {
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  engine::Resources::Clear();
  engine::AnimatorController::Clear();
  engine::StateScripts::Clear();
  ResetLayerCollisions();
}

}  // namespace testing_support
