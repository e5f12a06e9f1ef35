// The player spawn at level start: the crocodile from "Player/PlayerCrocodile" at the level's
// start point wearing the chosen texture, the coin chest on the same spot, the level content
// switched on, and the follow camera pointed at "EmptyBody".
#include <gtest/gtest.h>

#include <string>

#include "content/animators/animators.h"
#include "content/prefabs/prefabs.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/UserPrefs.h"
#include "game/missions/References.h"
#include "game/ui/PlayerSpawnManager.h"
#include "game/ui/PlayerTextureHandler.h"

#if __has_include("game/player/SmoothFollow.h")
#include "game/player/SmoothFollow.h"
// Set only when the header exists. It gates both the camera component in BuildLevel and the follow
// test, so the rest of the suite builds and runs without that class.
#define CROC_TEST_SMOOTH_FOLLOW 1
#endif

namespace game {
namespace {

// Each test sets UserPrefs first and calls BuildLevel second, because the spawn reads the level
// and texture choice while the level is being built. Results are then read through refs and spawn,
// with no frame run in between.
class PlayerSpawn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine, the registries and UserPrefs are shared by the whole process, so they are
    // emptied before the content is registered. Registering first would lose the crocodile prefab
    // and its animators to the Clear calls.
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::AnimatorController::Clear();
    engine::StateScripts::Clear();
    UserPrefs::ResetToDefaults();
    content::RegisterAnimators();
    content::RegisterPlayerCrocodile();
    // A bare object is enough here: the tests find the chest by its name and compare only its
    // transform.
    engine::Resources::Register("Test/CoinChest", [] { return engine::GameObject::Create("CoinChest"); });
  }
  void TearDown() override {
    engine::Engine::Reset();
    UserPrefs::ResetToDefaults();
  }

  // The level's manager object with 24 start points (point i at x = 10 i, turned by 15 i degrees).
  void BuildLevel() {
    // The batch spans the whole build. The manager's lists are filled after AddComponent, yet the
    // tests read the spawned player as soon as this method returns, so the assignments have to
    // stay inside the batch's scope.
    engine::CreationBatch batch;
    camera = engine::GameObject::Create("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>();
#ifdef CROC_TEST_SMOOTH_FOLLOW
    // Added switched off, so that finding it enabled after the spawn shows that the spawn switched
    // it on.
    camera->AddComponent<SmoothFollow>()->setEnabled(false);
#endif
    engine::GameObject* manager = engine::GameObject::Create("Manager");
    spawn = manager->AddComponent<PlayerSpawnManager>();
    for (int i = 0; i < 24; ++i) {
      engine::GameObject* p = engine::GameObject::Create("StartPoint " + std::to_string(i));
      p->transform().setPosition({10.0f * i, 1.0f, -5.0f});
      p->transform().setEulerAngles({0, 15.0f * i, 0});
      spawn->CrocodilePositionPerLevel.emplace_back(p);
    }
    umbrella = engine::GameObject::Create("BeachUmbrella");
    // Starts inactive so that an active umbrella afterwards can only come from the spawn switching
    // on the level content.
    umbrella->SetActive(false);
    spawn->SimpleModeData = {umbrella};
    spawn->coinChest = engine::Resources::Load("Test/CoinChest");
    refs = manager->AddComponent<References>();
    refs->playerSpawnManager = spawn;
  }

  engine::GameObject* camera = nullptr;
  engine::GameObject* umbrella = nullptr;
  PlayerSpawnManager* spawn = nullptr;
  References* refs = nullptr;
};

// currentLevel counts from zero, so 23 picks the twenty-fourth and last point: x = 10 * 23 = 230
// and a turn of 15 * 23 = 345 degrees.
TEST_F(PlayerSpawn, TheLastLevelUsesTheTwentyFourthStartPointAndTheChestStandsOnIt) {
  UserPrefs::currentLevel = 23;
  BuildLevel();
  engine::GameObject* croc = refs->player.get();
  ASSERT_NE(croc, nullptr);
  EXPECT_EQ(spawn->player.get(), croc);
  EXPECT_TRUE(croc->CompareTag("Player"));
  EXPECT_EQ(croc->transform().position(), engine::Vector3(230, 1, -5));
  EXPECT_NEAR(croc->transform().eulerAngles().y, 345.0f, 0.01f);
  engine::GameObject* chest = engine::GameObject::Find("CoinChest");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->transform().position(), croc->transform().position());
  // Compares the rotations by the angle between them, which stays near zero even if the two
  // quaternions differ by rounding.
  EXPECT_NEAR(engine::math::Angle(chest->transform().rotation(), croc->transform().rotation()), 0.0f, 0.01f);
  EXPECT_TRUE(umbrella->activeSelf()) << "the level content is switched on";
}

// playerID is the texture index itself: 3 has to arrive unchanged both as the worn index and as
// the textureIndex of the skinned mesh that is drawn.
TEST_F(PlayerSpawn, TheCrocodileWearsTheChosenTexture) {
  UserPrefs::currentLevel = 4;
  UserPrefs::playerID = 3;
  BuildLevel();
  auto* texture = refs->player->GetComponentInChildren<PlayerTextureHandler>();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->wornIndex, 3);
  EXPECT_EQ(texture->wornMaterial, "Croc_Albino");
  ASSERT_TRUE(texture->skinnedMesh);
  EXPECT_EQ(texture->skinnedMesh->textureIndex, 3);
}

TEST_F(PlayerSpawn, TheCrocodileCarriesThePartsItsBehavioursLookFor) {
  UserPrefs::currentLevel = 0;
  BuildLevel();
  engine::Transform& croc = refs->player->transform();
  // Paths are relative to the crocodile's root, with a slash stepping into a child. Renaming or
  // moving one of these parts in the prefab breaks this list, and the failure message names the
  // missing part.
  for (const char* part : {"CameraPivot/EmptyBody", "Jaw", "MouthTrigger", "PlayerTrigger", "DetectionTrigger", "Model",
                           "Water Fountain Mod", "ScaleEffect"})
    EXPECT_NE(croc.Find(part), nullptr) << part;
  EXPECT_NE(refs->player->GetComponent<engine::Animator>()->controller(), nullptr);
}

#ifdef CROC_TEST_SMOOTH_FOLLOW
TEST_F(PlayerSpawn, TheFollowCameraTargetsEmptyBody) {
  UserPrefs::currentLevel = 5;
  BuildLevel();
  auto* follow = camera->GetComponent<SmoothFollow>();
  EXPECT_TRUE(follow->enabled());
  ASSERT_TRUE(follow->target);
  EXPECT_EQ(follow->target->gameObject().name(), "EmptyBody");
  // The name alone could match an object elsewhere in the scene; this ties the target to the
  // crocodile that was just spawned.
  EXPECT_TRUE(follow->target->IsChildOf(refs->player->transform()));
}
#endif

TEST_F(PlayerSpawn, ALevelWithoutAStartPointSpawnsAtTheManager) {
  // The list holds entries 0 to 23, so 30 lies past its end. The spawn then falls back to the
  // manager's own position and still produces a player.
  UserPrefs::currentLevel = 30;
  BuildLevel();
  ASSERT_TRUE(refs->player);
  EXPECT_EQ(refs->player->transform().position(), spawn->transform().position());
}

}  // namespace
}  // namespace game
