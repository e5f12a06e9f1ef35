// The kill race in the level: "CompetitorHead" (inactive) with one rival crocodile per name of
// the level data, the start objects "L 1".."L 24" (each turned like its level's start point,
// its children where the rivals start), and the scoreboard on the manager object.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/levels/kill_race.h"
#include "content/prefabs/prefabs.h"
#include "engine/core/resources.h"
#include "game/competition/CompetitionSystem.h"

namespace content::level {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStartLift = 0.05f;

GameObject* BuildCompetitorHead(const KillRaceData& race) {
  GameObject* head = GameObject::Create("CompetitorHead");
  head->SetActive(false);  // the scoreboard activates it in the kill race
  engine::Prefab rival = engine::Resources::Load(kRivalCrocodile);
  if (!rival) return head;
  for (const std::string& name : race.rivals) {
    GameObject* croc = engine::Instantiate(rival, Vector3(0.0f), engine::math::kIdentity, &head->transform());
    croc->setName(name);
    croc->SetActive(false);
  }
  return head;
}

// "L " + (level + 1) at the level's start point; child i at the i-th offset, on the ground.
void BuildStartObjects(const CoastData& coast, const Terrain& terrain) {
  const KillRaceData& race = coast.killRace;
  for (size_t level = 0; level < coast.startPoints.size(); ++level) {
    const Placement& start = coast.startPoints[level];
    GameObject* l = GameObject::Create(game::CompetitionSystem::kStartObjectPrefix + std::to_string(level + 1));
    l->transform().setPosition(terrain.On(start.at, kStartLift));
    l->transform().setEulerAngles({0, start.yaw, 0});
    const float yaw = start.yaw * engine::math::kDeg2Rad;
    const float s = std::sin(yaw), c = std::cos(yaw);
    for (size_t i = 0; i < race.startOffsets.size(); ++i) {
      const XZ o = race.startOffsets[i];
      const XZ at{start.at.x + o.x * c + o.z * s, start.at.z - o.x * s + o.z * c};
      GameObject* spot = GameObject::Create("Start " + std::to_string(i));
      spot->transform().SetParent(&l->transform(), false);
      spot->transform().setPosition(terrain.On(at, kStartLift));
    }
  }
}

}  // namespace

void AddKillRace(GameObject& manager, const CoastData& coast, const Terrain& terrain) {
  auto* board = manager.AddComponent<game::CompetitionSystem>();
  board->CompetitorHead = BuildCompetitorHead(coast.killRace);
  board->CompetitorInEachLevel.assign(coast.killRace.competitorInEachLevel.begin(),
                                      coast.killRace.competitorInEachLevel.end());
  BuildStartObjects(coast, terrain);
}

}  // namespace content::level
