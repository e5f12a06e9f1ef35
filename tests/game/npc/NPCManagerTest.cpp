// Which NPC groups a level switches on, by level type, game mode, level number and quest area
// index, and which group the opening cut-scene ends up showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/References.h"
#include "game/npc/NPCManager.h"

namespace game {
namespace {

using LevelType = Constants::LevelType;
using Strings = std::vector<std::string>;

// Builds a small level with nine inactive NPC groups and a cut-scene rig, lets the manager run one
// frame, and checks which groups came on and whose NPC the cut-scene targets. The inputs are
// global (game mode, level type, level number) apart from the quest area, which lives in
// References, so they have to be in place before that frame. The order of these names is shared:
// the slots in BuildLevel follow it by index, and the expected lists in the cases are written in
// it.
const char* const kGroups[] = {"AnimalsArea1",       "AnimalsArea2",      "HumansArea1",
                               "HumansArea2",        "Level1Human",       "AttackAnimalsArea1",
                               "AttackAnimalsArea2", "AttackHumansArea1", "AttackHumansArea2"};

class NPCPopulation : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Variables::Reset();
    Constants::ResetSession();
    UserPrefs::ResetToDefaults();
  }
  void TearDown() override {
    engine::Engine::Reset();
    Variables::Reset();
    Constants::ResetSession();
  }

  // A level with every group (three NPCs each, inactive) and a cut-scene rig; `area` is the
  // quest area index of every level.
  void BuildLevel(int area) {
    // The batch holds back waking until the end of this function, so the components wake with
    // their references and groups already filled in.
    engine::CreationBatch batch;
    engine::GameObject* manager = engine::GameObject::Create("Manager");
    refs = manager->AddComponent<References>();
    // All 24 entries get the same area, so the outcome does not depend on which of them the
    // manager reads for the current level.
    refs->AreaIndexforQuestMode.assign(24, area);
    engine::GameObject* rig = engine::GameObject::Create("StartCutsceneCamera");
    // The rig starts switched off, so finding it active later proves that the manager turned it
    // on.
    rig->SetActive(false);
    refs->startCutsceneObj = rig;
    npcs = engine::GameObject::Create("NPCManager")->AddComponent<NPCManager>();
    // Each slot must sit at the index of its name in kGroups. Swapping two entries would put a
    // group under the wrong field, and the cases would then report the wrong group.
    engine::Ref<engine::GameObject>* slots[] = {
        &npcs->AnimalsArea1,       &npcs->AnimalsArea2,      &npcs->HumansArea1,
        &npcs->HumansArea2,        &npcs->Level1Human,       &npcs->AttackAnimalsArea1,
        &npcs->AttackAnimalsArea2, &npcs->AttackHumansArea1, &npcs->AttackHumansArea2};
    for (int g = 0; g < 9; ++g) {
      engine::GameObject* group = engine::GameObject::Create(kGroups[g]);
      for (int i = 0; i < 3; ++i)
        engine::GameObject::Create(std::string(kGroups[g]) + " NPC " + std::to_string(i))
            ->transform()
            .SetParent(&group->transform());
      // Groups start inactive, so the ones found active after the first frame are those the
      // manager chose.
      group->SetActive(false);
      *slots[g] = group;
    }
  }

  // Sets the globals first, then builds the level and runs the frame in which the manager makes
  // its selection. A test that has to alter the level in between repeats these steps itself.
  void StartLevel(GameMode mode, LevelType type, int level, int area) {
    Variables::_gameMode = mode;
    Constants::currentLevelType = type;
    UserPrefs::currentLevel = level;
    BuildLevel(area);
    engine::Engine::Get().Frame(1.0f / 60);  // the manager's first frame
  }

  // Relies on Find passing over inactive objects, since all nine groups exist in every level. The
  // result comes in kGroups order, which lets it be compared directly with the expected list.
  Strings EnabledGroups() const {
    Strings on;
    for (const char* name : kGroups)
      if (engine::GameObject::Find(name)) on.push_back(name);
    return on;
  }
  // The target is a single NPC, so its group is the parent's name. Without a target the result is
  // empty, which matches the cases that expect no cut-scene.
  std::string CutSceneGroup() const {
    engine::GameObject* target = refs->cutSceneTarget.get();
    return target ? target->transform().parent()->gameObject().name() : "";
  }

  References* refs = nullptr;
  NPCManager* npcs = nullptr;
};

struct Case {
  GameMode mode;
  LevelType type;
  int level, area;
  Strings groups;
  std::string cutScene;  // the group the cut-scene finally shows; "" for none
};

TEST_F(NPCPopulation, EachLevelTypeAndModeEnablesItsGroups) {
  // In career mode the area picks one group: for humans area 1 gives HumansArea1 while 2 and 7
  // give HumansArea2; for animals area 3 gives AnimalsArea2 while 1 and 4 give AnimalsArea1.
  // Massacre enables both attack groups and shows the first, whatever the area. MaxKill enables
  // both ordinary groups, and the area only steers the cut-scene. Human level 0 is special: career
  // shows no cut-scene, and MaxKill adds Level1Human and shows HumansArea1 even for area 2.
  const Case cases[] = {
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 4, 1, {"HumansArea1"}, "HumansArea1"},
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 5, 2, {"HumansArea2"}, "HumansArea2"},
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 9, 7, {"HumansArea2"}, "HumansArea2"},
      {GameMode::CAREER, LevelType::HUMAN_KILLING, 0, 1, {"Level1Human"}, ""},
      {GameMode::CAREER, LevelType::Other_Target, 1, 1, {"HumansArea1"}, "HumansArea1"},
      {GameMode::MASSACRE,
       LevelType::HUMAN_KILLING,
       3,
       1,
       {"AttackHumansArea1", "AttackHumansArea2"},
       "AttackHumansArea1"},
      {GameMode::MASSACRE,
       LevelType::HUMAN_KILLING,
       0,
       1,
       {"AttackHumansArea1", "AttackHumansArea2"},
       "AttackHumansArea1"},
      {GameMode::MaxKill, LevelType::HUMAN_KILLING, 9, 2, {"HumansArea1", "HumansArea2"}, "HumansArea2"},
      {GameMode::MaxKill, LevelType::HUMAN_KILLING, 4, 1, {"HumansArea1", "HumansArea2"}, "HumansArea1"},
      {GameMode::MaxKill, LevelType::HUMAN_KILLING, 0, 2, {"HumansArea1", "HumansArea2", "Level1Human"}, "HumansArea1"},
      {GameMode::CAREER, LevelType::ANIMAL_KILLING, 6, 3, {"AnimalsArea2"}, "AnimalsArea2"},
      {GameMode::CAREER, LevelType::ANIMAL_KILLING, 7, 4, {"AnimalsArea1"}, "AnimalsArea1"},
      {GameMode::CAREER, LevelType::ANIMAL_KILLING, 8, 1, {"AnimalsArea1"}, "AnimalsArea1"},
      {GameMode::MASSACRE,
       LevelType::ANIMAL_KILLING,
       6,
       3,
       {"AttackAnimalsArea1", "AttackAnimalsArea2"},
       "AttackAnimalsArea1"},
      {GameMode::MaxKill, LevelType::ANIMAL_KILLING, 6, 3, {"AnimalsArea1", "AnimalsArea2"}, "AnimalsArea2"},
      {GameMode::MaxKill, LevelType::ANIMAL_KILLING, 7, 4, {"AnimalsArea1", "AnimalsArea2"}, "AnimalsArea1"},
      {GameMode::CAREER, LevelType::BOAT_DESTRUCTION, 4, 1, {}, ""},
      {GameMode::MASSACRE, LevelType::BOAT_DESTRUCTION, 4, 1, {}, ""},
  };
  for (const Case& c : cases) {
    // The fixture's own SetUp ran only once, so each row resets the world again. Otherwise groups
    // enabled by an earlier row would still be found by name.
    SetUp();
    StartLevel(c.mode, c.type, c.level, c.area);
    const std::string what = std::string(ToString(c.mode)) + " " + std::string(ToString(c.type)) + " level " +
                             std::to_string(c.level) + " area " + std::to_string(c.area);
    EXPECT_EQ(EnabledGroups(), c.groups) << what;
    EXPECT_EQ(CutSceneGroup(), c.cutScene) << what;
    EXPECT_EQ(refs->startCutsceneObj->activeSelf(), !c.cutScene.empty()) << what;
  }
}

TEST_F(NPCPopulation, TheCutSceneShowsOneOfTheFirstThreeNPCsOverManySeeds) {
  std::vector<std::string> seen;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SetUp();
    // Seeding comes after the reset and before the level starts, so the manager's draw follows
    // from the seed and the test gives the same result on every run.
    engine::Random::InitState(seed);
    StartLevel(GameMode::CAREER, LevelType::HUMAN_KILLING, 4, 1);
    // A missing target is recorded as an empty name, which would add a fourth entry and fail the
    // comparison below.
    const std::string name = refs->cutSceneTarget ? refs->cutSceneTarget->name() : "";
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
  }
  // Names are collected in the order the seeds produce them, so they are sorted before the
  // comparison.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (Strings{"HumansArea1 NPC 0", "HumansArea1 NPC 1", "HumansArea1 NPC 2"}));
}

TEST_F(NPCPopulation, AGroupWithOneNPCMayNameAMissingChildAndThenSkipsTheCutScene) {
  int shown = 0, skipped = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SetUp();
    engine::Random::InitState(seed);
    // StartLevel is spelled out here because the children have to go after the level is built but
    // before the manager's first frame draws one.
    Variables::_gameMode = GameMode::CAREER;
    Constants::currentLevelType = LevelType::HUMAN_KILLING;
    UserPrefs::currentLevel = 4;
    BuildLevel(1);
    // Removing index 1 until one child is left keeps NPC 0. The removal must be immediate, or the
    // child count would not fall and the loop would not end. A draw that names one of the removed
    // children then finds nothing.
    engine::Transform& group = npcs->HumansArea1->transform();
    while (group.childCount() > 1) engine::DestroyImmediate(&group.GetChild(1)->gameObject());
    engine::Engine::Get().Frame(1.0f / 60);
    (refs->cutSceneTarget ? shown : skipped)++;
    // The group is switched on whether or not the draw found an NPC to show.
    EXPECT_TRUE(npcs->HumansArea1->activeSelf());
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(skipped, 0);
}

TEST_F(NPCPopulation, TheSelectionIsLoggedWithTheLevelTypeAndMode) {
  // Capture has to begin before the level starts, as the message is written while the manager
  // selects its groups.
  engine::Log::StartCapture();
  StartLevel(GameMode::MASSACRE, LevelType::HUMAN_KILLING, 3, 1);
  EXPECT_TRUE(engine::Log::Contains("EnableNPC : HUMAN_KILLING Current Level is : MASSACRE"));
  SetUp();
  StartLevel(GameMode::CAREER, LevelType::ANIMAL_KILLING, 6, 3);
  EXPECT_TRUE(engine::Log::Contains("EnableNPC 2nd : ANIMAL_KILLING"));
  engine::Log::StopCapture();
}

}  // namespace
}  // namespace game
