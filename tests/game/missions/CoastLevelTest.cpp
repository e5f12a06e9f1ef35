// The coastal level's data and the scene built from it: quest area indices that fit the level
// types, start points, NPCs and routes where agents can stand, both navigation areas, and the
// objects the game finds by tag.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/content.h"
#include "content/settings.h"
#include "content/levels/coast_level.h"
#include "content/levels/level_data.h"
#include "content/levels/level_navmesh.h"
#include "content/levels/terrain.h"
#include "content/prefabs/prefabs.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/QuestModeManager.h"
#include "game/missions/References.h"
#include "game/npc/NPCManager.h"
#include "game/npc/OcclusionController.h"
#include "game/player/PlayerController.h"
#include "game/ui/PlayerSpawnManager.h"
#include "tests/game/core/TempDataFolder.h"
#include "tests/support/fresh_runtime.h"

namespace game {
namespace {

using content::level::Coast;
using content::level::CoastData;
using content::level::Terrain;

// Level indices count from 0, and every index outside the set counts as a human level. Level 6 is
// in the set, so its quest area must be 3 or 4; level 5 is not, so its area must be 1 or 2.
bool IsAnimalLevel(int level) { return std::set<int>{6, 7, 8, 10, 12, 14, 19, 20}.count(level) > 0; }

TEST(CoastData, QuestAreasFitTheLevelTypes) {
  const CoastData& coast = Coast();
  // Both checks are fatal: the loop below indexes the table up to 23, so a short table has to end
  // the test before it is read out of bounds.
  ASSERT_TRUE(coast.valid);
  ASSERT_EQ(coast.areaIndexforQuestMode.size(), 24u);
  for (int level = 0; level < 24; ++level) {
    const int a = coast.areaIndexforQuestMode[static_cast<size_t>(level)];
    if (IsAnimalLevel(level))
      EXPECT_TRUE(a == 3 || a == 4) << "level " << level;
    else
      EXPECT_TRUE(a == 1 || a == 2) << "level " << level;
  }
  // Start points are matched to levels by position in the list, so the count has to equal the 24
  // levels the loop above walks through.
  EXPECT_EQ(coast.startPoints.size(), 24u);
}

TEST(CoastData, EveryNPCGroupIsFilledWithItsKind) {
  const CoastData& coast = Coast();
  const std::set<std::string> humans = {"Tourist", "Fisherman", "Surfer"}, animals = {"Deer", "Boar", "Goat"};
  // The names must match the data's group names exactly, as FindGroup looks them up by string. A
  // name that isn't found ends the test at the null check, before the pointer is used.
  for (const char* name : {"HumansArea1", "HumansArea2", "Level1Human", "AttackHumansArea1", "AttackHumansArea2",
                           "AnimalsArea1", "AnimalsArea2", "AttackAnimalsArea1", "AttackAnimalsArea2"}) {
    const auto* group = coast.FindGroup(name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_GE(group->npcs.size(), 6u) << name;
    // The expected kind comes from the group's name: "Level1Human" and "AttackHumansArea2" contain
    // "Human", while "AnimalsArea1" does not. A new group listed here needs a name that follows
    // this pattern.
    const bool human = std::string(name).find("Human") != std::string::npos;
    // A set's count is 0 or 1, so 1 means that the kind belongs to the chosen list. A "Deer" in a
    // human group gives 0 and fails.
    for (const auto& npc : group->npcs) EXPECT_EQ((human ? humans : animals).count(npc.kind), 1u) << name;
  }
}

// The navigation mesh of the coast, built once for the placement checks.
class CoastMesh : public ::testing::Test {
 protected:
  // gtest runs this once before the first test of the fixture. The mesh lives in the engine's
  // global state, so the tests share it and must only read it; the reset comes first because it
  // would otherwise act on the mesh just built.
  static void SetUpTestSuite() {
    engine::Engine::Reset();
    ASSERT_TRUE(content::level::BuildCoastNavMesh(Coast()));
  }
  // Clears the global mesh after the fixture's last test, so that later suites in the same process
  // don't sample the coast.
  static void TearDownTestSuite() { engine::NavMesh::Clear(); }

  // The mesh point of that area within `reach` metres of the ground point, if any.
  static bool Standable(content::level::XZ at, float y, int mask, float reach = 1.0f) {
    engine::NavMeshHit hit;
    // A hit within reach is not enough, since it may have slid sideways to the nearest edge. It
    // must also lie under 0.6 m from the asked point on the ground plane: a hit 0.8 m to the side
    // passes the search with the default reach of 1 m but is refused here. Height is left out of
    // this second check.
    return engine::NavMesh::SamplePosition({at.x, y, at.z}, &hit, reach, mask) &&
           std::hypot(hit.position.x - at.x, hit.position.z - at.z) < 0.6f;
  }
};

TEST_F(CoastMesh, StartPointsNPCsAndRoutesLieWhereAgentsCanStand) {
  const CoastData& coast = Coast();
  // The level data gives points as x and z only; the terrain built from the same data supplies the
  // height at which to sample the mesh.
  const Terrain terrain(coast.terrain);
  for (size_t i = 0; i < coast.startPoints.size(); ++i) {
    const auto at = coast.startPoints[i].at;
    // The margin of 0.2 keeps a point right at the waterline from passing as land.
    EXPECT_GT(terrain.HeightAt(at), 0.2f) << "start point " << i << " is on land";
    EXPECT_TRUE(Standable(at, terrain.HeightAt(at), engine::NavAreaMask::Land)) << "start point " << i;
  }
  for (const auto& group : coast.npcGroups)
    for (const auto& npc : group.npcs)
      EXPECT_TRUE(Standable(npc.at, terrain.HeightAt(npc.at), engine::NavAreaMask::Land)) << group.name;
  for (const auto& route : coast.routes) {
    // The route's parent name decides how its points are tested. Jet ski routes are sampled at sea
    // level against the water area, as the terrain height there would be that of the sea bed; the
    // other routes are sampled on the ground against the land area.
    const bool sea = route.parent == "JetSkiMovePointsParent";
    EXPECT_GE(route.points.size(), 3u) << route.parent;
    for (const auto& p : route.points)
      EXPECT_TRUE(Standable(p, sea ? coast.seaHeight : terrain.HeightAt(p),
                            sea ? engine::NavAreaMask::Water : engine::NavAreaMask::Land))
          << route.parent;
  }
}

TEST_F(CoastMesh, HasLandAndSeaAndCutsOutTheHuts) {
  const CoastData& coast = Coast();
  const Terrain terrain(coast.terrain);
  EXPECT_TRUE(Standable({0, -110}, 0, engine::NavAreaMask::Water)) << "the open sea";
  // The same point is asked again with the other mask. Together the two checks show that the areas
  // are kept apart, and not merely that some mesh exists there.
  EXPECT_FALSE(Standable({0, -110}, 0, engine::NavAreaMask::Land));
  EXPECT_TRUE(Standable({0, 60}, terrain.HeightAt(0, 60), engine::NavAreaMask::Land)) << "inland";
  // The reach is cut to 0.5 m, below the 0.6 m sideways limit, so that the question is about the
  // hut's middle alone and walkable ground outside the walls is not picked up.
  for (const auto& hut : coast.huts)
    EXPECT_FALSE(Standable(hut.at, terrain.HeightAt(hut.at), engine::NavAreaMask::Land, 0.5f)) << "inside a hut";
  const auto& jetty = coast.jetties.front();
  // The probe stands 2 m in from zEnd and at deck height, so that it samples the deck itself and
  // not its very edge or the water below.
  EXPECT_TRUE(Standable({jetty.x, jetty.zEnd + 2}, jetty.deck, engine::NavAreaMask::Land)) << "the jetty's far end";
}

class CoastScene : public ::testing::Test {
 protected:
  // The order matters: the reset clears the state of earlier tests, registration makes scene 2
  // known, and the settings and level must be in place before the load, because the scene is built
  // from them. Level 4 is a human level.
  void SetUp() override {
    testing_support::ResetRuntime();
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
    UserPrefs::currentLevel = 4;
    engine::SceneManager::LoadNow(2);
  }
  void TearDown() override { engine::Engine::Reset(); }
  // As a fixture member it is constructed before SetUp and destroyed after TearDown, so the
  // temporary folder is there for the whole life of the scene.
  testing::TempDataFolder data;
};

TEST_F(CoastScene, HoldsTheTaggedObjectsAndTheManager) {
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Water1").size(), 1u) << "one shore edge";
  EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Water").empty());
  EXPECT_FALSE(engine::GameObject::FindGameObjectsWithTag("Land").empty());
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("MainCamera").size(), 1u);
  // One crocodile: it comes first, and the rest tagged "Player" are parts of it.
  engine::GameObject* croc = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(croc, nullptr);
  EXPECT_NE(croc->GetComponent<PlayerController>(), nullptr);
  // The crocodile is itself in this list, so the check counts on IsChildOf being true for a
  // transform and itself.
  for (engine::GameObject* part : engine::GameObject::FindGameObjectsWithTag("Player"))
    EXPECT_TRUE(part->transform().IsChildOf(croc->transform())) << part->name();
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->name(), "Manager");
  EXPECT_NE(manager->GetComponent<References>(), nullptr);
  EXPECT_NE(manager->GetComponent<QuestModeManager>(), nullptr);
  EXPECT_NE(manager->GetComponent<PlayerSpawnManager>(), nullptr);
  EXPECT_EQ(manager->GetComponent<QuestModeManager>()->humans.size(), 3u);
  // Each entry is a reference that converts to false while unset, so this catches an animal slot
  // that was left unfilled in the scene.
  for (const auto& t : manager->GetComponent<QuestModeManager>()->animals) EXPECT_TRUE(t);
  EXPECT_EQ(References::Instance->RunningPoints.size(), 6u);
  EXPECT_EQ(References::Instance->JetSkiMovePoints.size(), 8u);
  EXPECT_NE(NPCManager::Instance.get(), nullptr);
  // The controller holds layer numbers as constants while the names come from the engine's layer
  // table. Renumbering a layer on one side alone breaks this pair.
  EXPECT_EQ(engine::LayerMask::LayerToName(OcclusionController::kPropsLayer), "Props");
  EXPECT_EQ(engine::LayerMask::LayerToName(OcclusionController::kNPCDetailLayer), "NPC");
}

// A crocodile that starts a level inside a flock's trigger sends the birds off on the first
// frame, behind the briefing, before the player has seen them.
TEST_F(CoastScene, NoBirdFlockTakesOffAtALevelsStart) {
  constexpr float kCrocodileReach = 3.0f;  // its colliders round the start point, and a margin
  const CoastData& coast = Coast();
  const auto flocks = engine::GameObject::FindGameObjectsWithTag("BirdFlock");
  ASSERT_FALSE(flocks.empty());
  for (engine::GameObject* flock : flocks) {
    const auto* trigger = flock->GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr) << flock->name();
    const engine::Vector3 at = flock->transform().position();
    // Flocks come from the one loaded scene but start points from the level data, so all levels
    // are covered without loading the scene again.
    for (size_t i = 0; i < coast.startPoints.size(); ++i) {
      const auto start = coast.startPoints[i].at;
      // Distance is measured on the ground plane, ignoring the flock's height. A trigger of radius
      // 5 would need its centre more than 8 m from every start point.
      EXPECT_GT(std::hypot(at.x - start.x, at.z - start.z), trigger->radius() + kCrocodileReach)
          << flock->name() << " at the start point of level " << i;
    }
  }
}

// Every group a level can switch on, in any mode, holds more prey of the level's kind than the
// mission asks for, with a margin for prey that wander out of reach.
TEST_F(CoastScene, EveryEnabledGroupHoldsTheMissionCountAndAMargin) {
  constexpr int kMargin = 3;
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  NPCManager* npcs = NPCManager::Instance.get();
  ASSERT_NE(npcs, nullptr);
  // The array points at the manager's own references, so the loops below switch and inspect the
  // very groups that EnableNPC works on.
  const engine::Ref<engine::GameObject>* groups[] = {
      &npcs->AnimalsArea1,       &npcs->AnimalsArea2,      &npcs->HumansArea1,
      &npcs->HumansArea2,        &npcs->Level1Human,       &npcs->AttackAnimalsArea1,
      &npcs->AttackAnimalsArea2, &npcs->AttackHumansArea1, &npcs->AttackHumansArea2};
  // Indexed by episode - 1: episode 1 is played as CAREER, 2 as MASSACRE and 3 as MaxKill. With 24
  // levels each, 72 combinations are checked.
  const GameMode modes[] = {GameMode::CAREER, GameMode::MASSACRE, GameMode::MaxKill};
  for (int episode = 1; episode <= 3; ++episode)
    for (int level = 0; level < 24; ++level) {
      // Groups enabled in the previous round would otherwise stay active and be judged against
      // this level's kind and count.
      for (const auto* g : groups) (*g)->SetActive(false);
      UserPrefs::currentEpisode = episode;
      UserPrefs::currentLevel = level;
      Variables::_gameMode = modes[episode - 1];
      // Episode, level and mode are set first, as the mission is worked out from them. EnableNPC
      // follows, and the level type and mission count are read only after both calls.
      manager->SetMissionType();
      npcs->EnableNPC();
      const bool animals = Constants::currentLevelType == Constants::LevelType::ANIMAL_KILLING;
      const std::string what = std::to_string(episode) + ":" + std::to_string(level);
      int enabled = 0;
      for (const auto* g : groups) {
        if (!(*g)->activeSelf()) continue;
        ++enabled;
        int prey = 0;
        // CompareTag's result is added as 0 or 1, so this counts the direct children with the
        // wanted tag; anything nested deeper is not counted. For a mission count of 6 a group
        // needs at least 9.
        for (engine::Transform* child : (*g)->transform().children())
          prey += child->gameObject().CompareTag(animals ? "Animal" : "Enemy");
        EXPECT_GE(prey, Variables::currentMissionCount + kMargin) << what << " " << (*g)->name();
      }
      // The loop above skips inactive groups, so without this check a level that enables no group
      // at all would pass.
      EXPECT_GT(enabled, 0) << what;
    }
}

}  // namespace
}  // namespace game
