// Back to an empty runtime before a test builds a scene: no objects, scenes, prefabs, animator
// controllers or state scripts are left from an earlier test in the same process.
#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace testing_support {

inline void ResetRuntime() {
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  engine::Resources::Clear();
  engine::AnimatorController::Clear();
  engine::StateScripts::Clear();
}

}  // namespace testing_support
