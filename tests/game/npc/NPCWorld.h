// Fixture for one NPC at a time: the real NPC prefabs (content) in an empty world with the
// activation range around the origin, a flat walkable navigation mesh, and helpers to step
// physics frames and move the NPC about.
#pragma once

#include <gtest/gtest.h>

#include "content/prefabs/prefabs.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/Variables.h"
#include "game/npc/HumanBehaviour.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/NPCDisableEnableInSpecificRange.h"
#include "game/npc/WanderingAI.h"
#include "tests/support/fresh_runtime.h"

namespace game::testing {

class NPCWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  static constexpr float kRangeHalfSize = 20.0f;  // metres: the activation range spans ±20 in x and z

  void SetUp() override {
    engine::Engine::Reset();
    engine::NavMesh::Clear();
    engine::Resources::Clear();
    engine::AnimatorController::Clear();
    engine::StateScripts::Clear();
    Variables::Reset();
    testing_support::ResetLayerCollisions();  // as in a fresh process: these tests define no matrix
    content::RegisterPlayPrefabs();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::NavMesh::Clear();
    Variables::Reset();
  }

  void AddActivationRange() {
    engine::GameObject* go = engine::GameObject::Create("NPCActivationRange");
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({kRangeHalfSize * 2, 10, kRangeHalfSize * 2});
    go->AddComponent<NPCDisableEnableInSpecificRange>();
  }

  // A flat square of land, 2 * half metres across, at height 0.
  static void BuildFlatMesh(float half) {
    engine::NavMeshBuildInput in;
    in.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    in.triangles = {0, 2, 1, 0, 3, 2};
    in.areas = {engine::NavArea::Walkable, engine::NavArea::Walkable};
    in.agentRadius = 0.4f;
    in.cellSize = 0.3f;
    ASSERT_TRUE(engine::NavMesh::Build(in));
  }

  engine::GameObject* Spawn(const char* path, engine::Vector3 at) {
    return engine::Instantiate(engine::Resources::Load(path), at, engine::math::kIdentity);
  }

  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  static void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }

  // Moves a sleeping or awake NPC by its transform (the physics body follows).
  static void Teleport(engine::GameObject* npc, engine::Vector3 to) {
    if (auto* agent = npc->GetComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    npc->transform().setPosition(to);
  }

  static bool Awake(engine::GameObject* npc) {
    return !npc->GetComponent<engine::Rigidbody>()->isKinematic() && npc->GetComponent<engine::Animator>()->enabled() &&
           npc->GetComponent<NPCDestroyController>()->enabled() && npc->GetComponent<HumanBehaviour>()->enabled();
  }
  static bool Asleep(engine::GameObject* npc) {
    return npc->GetComponent<engine::Rigidbody>()->isKinematic() && !npc->GetComponent<engine::Animator>()->enabled() &&
           !npc->GetComponent<NPCDestroyController>()->enabled() && !npc->GetComponent<HumanBehaviour>()->enabled();
  }
};

}  // namespace game::testing
