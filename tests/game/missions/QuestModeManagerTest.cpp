// The kill race's prey supply: which templates and which route a spawn uses for each quest
// area index, and when it spawns nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/QuestModeManager.h"
#include "game/missions/References.h"

namespace game {
namespace {

class QuestSpawn : public ::testing::Test {
 protected:
  // Starts in the one mode that spawns, on level 5 with area 1; each test then changes just what
  // it needs.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    Variables::Reset();
    UserPrefs::ResetToDefaults();
    Variables::_gameMode = GameMode::MaxKill;
    UserPrefs::currentLevel = 5;
    for (const char* name : {"Human_A", "Human_B", "Animal_A", "Animal_B"})
      engine::Resources::Register(std::string("Test/") + name, [name] { return engine::GameObject::Create(name); });

    // The batch lasts until SetUp returns, so routes, components and templates are all put in
    // place within it.
    engine::CreationBatch batch;
    engine::GameObject* manager = engine::GameObject::Create("Manager");
    refs = manager->AddComponent<References>();
    // One entry for each of the 24 levels, all set to area 1. SetArea rewrites only the entry of
    // the current level.
    refs->AreaIndexforQuestMode.assign(24, 1);
    // The routes start 100 apart in x, so a spawned NPC's position tells which route it came from.
    // The last route has a single point, which covers the shortest usable route.
    refs->RunningPointsParent = Route("RunningPointsParent", 3, 0);
    refs->RunningPointsParent1 = Route("RunningPointsParent1", 3, 100);
    refs->AnimalRunningPointsParent = Route("AnimalRunningPointsParent", 3, 200);
    refs->AnimalRunningPointsParent1 = Route("AnimalRunningPointsParent1", 1, 300);
    quests = manager->AddComponent<QuestModeManager>();
    quests->humans = {engine::Resources::Load("Test/Human_A"), engine::Resources::Load("Test/Human_B")};
    quests->animals = {engine::Resources::Load("Test/Animal_A"), engine::Resources::Load("Test/Animal_B")};
  }
  void TearDown() override {
    engine::Engine::Reset();
    Variables::Reset();
  }

  // `count` points at x = x0, x0 + 10, ... each turned by 30° more than the last.
  static engine::GameObject* Route(const char* name, int count, float x0) {
    engine::GameObject* parent = engine::GameObject::Create(name);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* p = engine::GameObject::Create(std::string(name) + " " + std::to_string(i));
      p->transform().SetParent(&parent->transform());
      // Route(name, 3, 100) gives points at x = 100, 110 and 120, turned by 0°, 30° and 60°.
      // Position and rotation thus both identify the point.
      p->transform().setPosition({x0 + 10.0f * i, 0, 0});
      p->transform().setEulerAngles({0, 30.0f * i, 0});
    }
    return parent;
  }

  // Writes the entry that belongs to UserPrefs::currentLevel, so a test that changes the level
  // must do so before calling this.
  void SetArea(int a) { refs->AreaIndexforQuestMode[static_cast<size_t>(UserPrefs::currentLevel)] = a; }

  References* refs = nullptr;
  QuestModeManager* quests = nullptr;
};

TEST_F(QuestSpawn, EachAreaIndexSpawnsItsKindOnItsRoute) {
  struct Case {
    int area;
    const char* kind;  // name prefix of the templates
    float routeX0;
    int points;
  };
  for (const Case& c :
       {Case{1, "Human_", 0, 3}, Case{2, "Human_", 100, 3}, Case{3, "Animal_", 200, 3}, Case{4, "Animal_", 300, 1}}) {
    SetArea(c.area);
    std::set<std::string> kinds;
    std::set<int> points;
    // The picks vary, so many are needed to see them all. If three points are equally likely, the
    // chance of missing a given one in 40 spawns is (2/3)^40, about one in eleven million.
    for (int i = 0; i < 40; ++i) {
      engine::GameObject* npc = quests->SpawnEnemy();
      ASSERT_NE(npc, nullptr) << "area " << c.area;
      kinds.insert(npc->name());
      // Turns the position back into a point number: x = 110 on the route from 100 gives 1.5, cut
      // to 1. The added half guards against an x slightly below the exact value.
      const int point = static_cast<int>((npc->transform().position().x - c.routeX0) / 10.0f + 0.5f);
      points.insert(point);
      EXPECT_EQ(point, quests->numberSpawnPoints);
      EXPECT_NEAR(npc->transform().eulerAngles().y, 30.0f * point, 0.01f) << "the point's rotation";
    }
    // Compares whole sets, so a template that never appears fails just as one of the wrong kind
    // does.
    EXPECT_EQ(kinds, (std::set<std::string>{std::string(c.kind) + "A", std::string(c.kind) + "B"})) << c.area;
    EXPECT_EQ(static_cast<int>(points.size()), c.points) << "area " << c.area << " uses every point of its route";
  }
}

TEST_F(QuestSpawn, AnUnknownAreaKeepsThePreviousChoiceOrSpawnsNothing) {
  // This must come before any successful spawn, because the earlier choice is remembered and would
  // be used again.
  SetArea(9);
  EXPECT_EQ(quests->SpawnEnemy(), nullptr) << "no earlier spawn to follow";
  SetArea(3);
  ASSERT_NE(quests->SpawnEnemy(), nullptr);
  SetArea(0);
  engine::GameObject* npc = quests->SpawnEnemy();
  ASSERT_NE(npc, nullptr);
  // rfind with position 0 is a test for the prefix: it gives 0 only if the name starts with
  // "Animal_".
  EXPECT_EQ(npc->name().rfind("Animal_", 0), 0u) << "the animals of the last spawn";
  // Both animal routes start at x = 200 or beyond, while the human ones end at 120.
  EXPECT_GE(npc->transform().position().x, 200.0f);
}

TEST_F(QuestSpawn, OnlyTheKillRaceSpawnsAndOnlyWithTemplatesAndARoute) {
  for (GameMode mode : {GameMode::CAREER, GameMode::MASSACRE, GameMode::OtherTarget}) {
    Variables::_gameMode = mode;
    EXPECT_EQ(quests->SpawnEnemy(), nullptr) << ToString(mode);
  }
  Variables::_gameMode = GameMode::MaxKill;
  // The area is still 1 from SetUp, so the human templates are the ones needed here.
  quests->humans.clear();
  EXPECT_EQ(quests->SpawnEnemy(), nullptr) << "no templates";
  // Empties the bound list, not its parent object, because spawning picks from the list. The
  // templates are put back below so that the empty route is the only reason left for spawning
  // nothing.
  refs->RunningPoints1.clear();
  SetArea(2);
  quests->humans = {engine::Resources::Load("Test/Human_A")};
  EXPECT_EQ(quests->SpawnEnemy(), nullptr) << "an empty route";
}

}  // namespace
}  // namespace game
