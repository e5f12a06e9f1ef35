// Fixture for the NPCs that fight back: the hunt's level (crocodile, HUD hub, level references,
// level end) on a flat walkable square, and NPCs built by hand around a brain — agent, animator
// with the bools and triggers the brains drive, a body — or taken from the content prefabs.
#pragma once

#include <gtest/gtest.h>

#include "content/prefabs/fighters.h"
#include "content/prefabs/prefabs.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh.h"
#include "engine/navigation/navmesh_agent.h"
#include "tests/game/hunting/HuntWorld.h"

namespace game::testing {

class FighterWorld : public HuntWorld {
 protected:
  void SetUp() override {
    HuntWorld::SetUp();
    engine::NavMesh::Clear();
    content::RegisterNPCAnimator();
    content::RegisterNPCPrefabs();
    content::RegisterFighters();
  }
  void TearDown() override {
    HuntWorld::TearDown();
    engine::NavMesh::Clear();
  }

  // A massacre level on a flat square of land 2 * half metres across.
  void StartFight(float half = 40.0f) {
    engine::NavMeshBuildInput in;
    in.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    in.triangles = {0, 2, 1, 0, 3, 2};
    in.areas = {engine::NavArea::Walkable, engine::NavArea::Walkable};
    in.agentRadius = 0.4f;
    in.cellSize = 0.3f;
    ASSERT_TRUE(engine::NavMesh::Build(in));
    StartLevel(GameMode::MASSACRE, Constants::LevelType::HUMAN_KILLING, 5);
    References::Instance->SetPlayer(croc);
  }

  // An NPC with an agent and the NPC animator, and brain T on it; starts at the next frame.
  template <class T>
  T* Fighter(engine::Vector3 at, const char* name = "Fighter") {
    engine::CreationBatch batch;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->setTag("Enemy");
    go->transform().setPosition(at);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->acceleration = 50.0f;
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(content::kNPCController);
    T* brain = go->AddComponent<T>();
    brain->navMeshAgent = agent;
    brain->animator = anim;
    return brain;
  }

  engine::GameObject* Point(engine::Vector3 at, const char* name = "WayPoint") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().setPosition(at);
    return go;
  }

  // Moves the crocodile (and its mover) to `at` at once.
  void PlaceCrocodile(engine::Vector3 at) { croc->transform().setPosition(at); }
  float Health() const { return hub->health(); }
  engine::GameObject* SpawnFighter(const char* kind, engine::Vector3 at) {
    return engine::Instantiate(engine::Resources::Load(content::FighterPathFor(kind)), at, engine::math::kIdentity);
  }
};

}  // namespace game::testing
