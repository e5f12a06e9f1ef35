/*
 * Builds JSON snapshots of the running level for three console topics, reading the level's
 * singletons and static settings afresh on every call. Anything absent is left out, or given as
 * null, zero or an empty list, so a topic can be printed before a level is loaded. The level topic
 * is assembled from the start point, the enabled NPC groups and a prey count per group, the last
 * computed from the group names. The player and vitals topics share one player lookup and the same
 * ground clearance reading.
 */
#include "game/missions/LevelConsoleTopics.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/core/WorldGuard.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/References.h"
#include "game/npc/NPCManager.h"
#include "game/ui/PlayerSpawnManager.h"
#include "game/ui/PlayerTextureHandler.h"

#include "game/player/Player1.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerCollisionController.h"

namespace game {
namespace {

using nlohmann::json;

// `digits` is a scale factor, not a number of decimals: 1e4 keeps four, so 1.23456 becomes 1.2346,
// and 100 keeps two.
double Round(double v, double digits = 1e4) { return std::round(v * digits) / digits; }
json Vec(const engine::Vector3& v) { return {Round(v.x), Round(v.y), Round(v.z)}; }

// Prefers the player recorded by the level and falls back to the tag when there is no level or the
// record is empty; callers must still expect null.
engine::GameObject* Player() {
  if (const References* refs = References::Instance.get())
    if (engine::GameObject* p = refs->player.get()) return p;
  return engine::GameObject::FindWithTag("Player");
}

// Adds the keys of each component the player carries and omits those of the others, so a missing
// key means a missing component, not a false flag.
void AddLocomotion(const engine::GameObject& player, json& out) {
  if (const auto* p = player.GetComponent<Player1>()) {
    out["isWalking"] = p->isWalking;
    out["isRunning"] = p->isRunning;
    out["isSwimming"] = p->isSwimming;
    out["x"] = Round(p->x);
    out["y"] = Round(p->y);
    if (p->controller) out["center"] = Vec(p->controller->center());
  }
  if (const auto* pc = player.GetComponent<PlayerController>()) out["isAttack"] = pc->isAttack;
  if (const auto* c = player.GetComponent<PlayerCollisionController>()) {
    out["OnWater"] = c->OnWater;
    out["GoDown"] = c->GoDown;
    out["OneTimeOnly"] = c->OneTimeOnly;
    out["isRun"] = c->isRun;
    if (c->Water1) out["Water1"] = c->Water1->enabled();
  }
  (void)player;
  (void)out;
}

// Gives JSON null when there is no spawn manager, the level has no entry in its table, or that
// entry is empty.
json StartPoint() {
  const References* refs = References::Instance.get();
  const PlayerSpawnManager* spawn = refs ? refs->playerSpawnManager.get() : nullptr;
  const int level = UserPrefs::currentLevel;
  // The sign test must precede the cast to size_t below, where a negative level would wrap to a
  // huge index.
  if (!spawn || level < 0 || level >= static_cast<int>(spawn->CrocodilePositionPerLevel.size())) return nullptr;
  const engine::GameObject* point = spawn->CrocodilePositionPerLevel[static_cast<size_t>(level)].get();
  if (!point) return nullptr;
  return {{"name", point->name()},
          {"position", Vec(point->transform().position())},
          {"yaw", Round(point->transform().eulerAngles().y, 100)}};
}

json ActiveGroups() {
  // Created as an array so that a level without an NPC manager prints [] rather than null.
  json groups = json::array();
  const NPCManager* npcs = NPCManager::Instance.get();
  if (!npcs) return groups;
  // Pairs each reference with the name to print. GroupPrey looks scene objects up by these same
  // strings, so they have to match the objects' names or the prey count comes out as 0.
  const std::pair<const char*, const engine::Ref<engine::GameObject>*> all[] = {
      {"AnimalsArea1", &npcs->AnimalsArea1},     {"AnimalsArea2", &npcs->AnimalsArea2},
      {"HumansArea1", &npcs->HumansArea1},       {"HumansArea2", &npcs->HumansArea2},
      {"Level1Human", &npcs->Level1Human},       {"AttackAnimalsArea1", &npcs->AttackAnimalsArea1},
      {"AttackAnimalsArea2", &npcs->AttackAnimalsArea2}, {"AttackHumansArea1", &npcs->AttackHumansArea1},
      {"AttackHumansArea2", &npcs->AttackHumansArea2},
  };
  // Tests the group's own switch, so a group that is on under an inactive parent is still listed.
  for (const auto& [name, group] : all)
    if (*group && (*group)->activeSelf()) groups.push_back(name);
  return groups;
}

// Each enabled group's name and how many of its NPCs are the level's prey.
json GroupPrey(const json& groups) {
  // Every level type other than ANIMAL_KILLING counts "Enemy" as its prey.
  const char* tag = Constants::currentLevelType == Constants::LevelType::ANIMAL_KILLING ? "Animal" : "Enemy";
  json out = json::array();
  for (const auto& name : groups) {
    const engine::GameObject* group = engine::GameObject::Find(name.get<std::string>());
    int prey = 0;
    // Only direct children are counted, each adding 1 when its tag matches: five children with
    // three tagged give 3. A group that is not found keeps a count of 0.
    if (group)
      for (const engine::Transform* child : group->transform().children()) prey += child->gameObject().CompareTag(tag);
    out.push_back({{"name", name}, {"prey", prey}});
  }
  return out;
}

}  // namespace

json PrintPlayer() {
  engine::GameObject* player = Player();
  // Without a player the topic has this single key, so readers should test `exists` before using
  // the others.
  if (!player) return {{"exists", false}};
  const engine::Transform& t = player->transform();
  json out = {{"exists", true},
              {"name", player->name()},
              {"position", Vec(t.position())},
              {"yaw", Round(t.eulerAngles().y, 100)},
              {"scale", Vec(t.localScale())},
              {"active", player->activeInHierarchy()}};
  AddLocomotion(*player, out);
  if (const auto* skin = player->GetComponentInChildren<PlayerTextureHandler>(true)) {
    out["texture"] = skin->wornIndex;
    out["material"] = skin->wornMaterial;
  }
  if (const WorldGuard* guard = WorldGuard::Instance.get()) out["groundClearance"] = Round(guard->ClearanceSeen(*player), 100);
  return out;
}

// Starts from an empty object, so with neither hub nor player the result is {} and not null. Each
// value is present only if its source exists.
json PrintVitals() {
  json out = json::object();
  if (const EventHandler* hub = EventHandler::Instance.get()) out["health"] = Round(hub->health());
  if (engine::GameObject* player = Player())
    if (const WorldGuard* guard = WorldGuard::Instance.get()) out["groundClearance"] = Round(guard->ClearanceSeen(*player), 100);
  return out;
}

// Works without a loaded level: `loaded` is then false, `areaIndex` 0, and `startPoint` and
// `cutSceneTarget` null, while episode, level and mode still come from the static settings. An
// `areaIndex` of 0 with `loaded` true means that the level has no entry in the area table.
json PrintLevel() {
  const References* refs = References::Instance.get();
  const engine::GameObject* rig = refs ? refs->startCutsceneObj.get() : nullptr;
  const engine::GameObject* target = refs ? refs->cutSceneTarget.get() : nullptr;
  // Taken once and used for both `groups` and `groupPrey`, so the two lists name the same groups
  // in the same order.
  const json groups = ActiveGroups();
  return {{"loaded", refs != nullptr},
          {"episode", UserPrefs::currentEpisode},
          {"level", UserPrefs::currentLevel},
          {"gameMode", std::string(ToString(Variables::_gameMode))},
          {"levelType", std::string(ToString(Constants::currentLevelType))},
          {"missionCount", Variables::currentMissionCount},
          {"areaIndex", refs ? refs->AreaIndexFor(UserPrefs::currentLevel) : 0},
          {"startPoint", StartPoint()},
          {"groups", groups},
          {"groupPrey", GroupPrey(groups)},
          {"cutScene", rig != nullptr && rig->activeSelf()},
          {"cutSceneTarget", target ? json(target->name()) : json(nullptr)}};
}

// The handlers capture nothing and ignore their argument, so they can be registered before any
// level exists; the state is read when a topic is printed.
void RegisterLevelConsoleTopics() {
  engine::Inspector::RegisterPrint("player", [](std::string_view) { return PrintPlayer(); });
  engine::Inspector::RegisterPrint("level", [](std::string_view) { return PrintLevel(); });
  engine::Inspector::RegisterPrint("vitals", [](std::string_view) { return PrintVitals(); });
}

}  // namespace game
