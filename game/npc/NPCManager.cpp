/*
 * Chooses the NPC groups to activate from the level type, game mode, level number and area index.
 * EnableNPC takes the human or the animal branch, or none for boat levels. The branches activate
 * groups and, except for the level 0 humans, call CutSceneOn, which draws one child and passes it
 * through AssignCutSceneObject to References.
 */
#include "game/npc/NPCManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/References.h"

namespace game {
namespace {

using LevelType = Constants::LevelType;

void Enable(const engine::Ref<engine::GameObject>& group) {
  if (group) group->SetActive(true);
}

constexpr int kCutSceneCandidates = 3;  // the cut-scene shows one of a group's first three NPCs

}  // namespace

void NPCManager::Awake() { Instance = this; }

void NPCManager::OnDestroy() {
  // Another manager may have taken Instance in its own Awake, so only the current holder clears
  // it.
  if (Instance.get() == this) Instance.reset();
}

void NPCManager::EnableNPC() {
  const LevelType type = Constants::currentLevelType;
  engine::Log::Info("EnableNPC : " + std::string(ToString(type)) +
                    " Current Level is : " + std::string(ToString(Variables::_gameMode)));
  const int level = UserPrefs::currentLevel;
  const References* refs = References::Instance.get();
  const int areaIndex = refs ? refs->AreaIndexFor(level) : 0;
  switch (type) {
    case LevelType::HUMAN_KILLING:
    case LevelType::Other_Target:
      EnableHumans(level, areaIndex);
      break;
    case LevelType::ANIMAL_KILLING:
      EnableAnimals(areaIndex);
      break;
    case LevelType::BOAT_DESTRUCTION:
      break;
  }
}

void NPCManager::EnableHumans(int level, int areaIndex) {
  const GameMode mode = Variables::_gameMode;
  if (mode == GameMode::MaxKill) {
    Enable(HumansArea1);
    Enable(HumansArea2);
    CutSceneOn(HumansArea1);
  }
  // Massacre uses the attack groups alone, so it returns before the choice by level and area.
  if (mode == GameMode::MASSACRE) {
    Enable(AttackHumansArea1);
    Enable(AttackHumansArea2);
    CutSceneOn(AttackHumansArea1);
    return;
  }
  // Outside massacre, level 0 has a group of its own whatever the area index, and no cut-scene is
  // requested for it.
  if (level == 0) {
    Enable(Level1Human);
    return;
  }
  // Index 1 selects area 1 and any other value area 2, including the 0 that EnableNPC passes when
  // there is no References instance.
  const engine::Ref<engine::GameObject>& area = areaIndex == 1 ? HumansArea1 : HumansArea2;
  Enable(area);
  CutSceneOn(area);
}

void NPCManager::EnableAnimals(int areaIndex) {
  const GameMode mode = Variables::_gameMode;
  if (mode == GameMode::MaxKill) {
    Enable(AnimalsArea1);
    Enable(AnimalsArea2);
    CutSceneOn(AnimalsArea1);
  }
  if (mode == GameMode::MASSACRE) {
    Enable(AttackAnimalsArea1);
    Enable(AttackAnimalsArea2);
    CutSceneOn(AttackAnimalsArea1);
    return;
  }
  engine::Log::Info("EnableNPC 2nd : " + std::string(ToString(LevelType::ANIMAL_KILLING)));
  // For animals index 3 selects area 2 and any other value area 1, so the fallback index 0 leads
  // to area 1 here, unlike for humans.
  const engine::Ref<engine::GameObject>& area = areaIndex == 3 ? AnimalsArea2 : AnimalsArea1;
  Enable(area);
  CutSceneOn(area);
}

void NPCManager::CutSceneOn(const engine::Ref<engine::GameObject>& group) {
  if (!group) return;
  // The integer range leaves out its upper bound, so the draw is 0, 1 or 2.
  engine::Transform* child = group->transform().GetChild(engine::Random::Range(0, kCutSceneCandidates));
  if (child) AssignCutSceneObject(&child->gameObject());
}

void NPCManager::AssignCutSceneObject(engine::GameObject* obj) {
  References* refs = References::Instance.get();
  if (!refs) return;
  // The target has to be in place before the cut-scene is started.
  refs->cutSceneTarget = obj;
  refs->playStartCutScene();
}

}  // namespace game
