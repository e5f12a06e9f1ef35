// The prefabs of the play scene: the player's crocodile ("Player/PlayerCrocodile"), the rival
// crocodile, the human and animal NPCs ("NPC/Human_*", "NPC/Animal_*") with their ragdolls, and the NPC animator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/prefabs/coin_chest.h"

namespace engine {
class GameObject;
}

namespace content {

inline constexpr std::string_view kNPCController = "NPC";

// The NPC kinds by resource path, humans first.
const std::vector<std::string>& HumanNPCPaths();
const std::vector<std::string>& AnimalNPCPaths();
// The resource path of an NPC kind named in the level data ("Tourist", "Deer"...); "" if unknown.
std::string NPCPathFor(std::string_view kind);

void RegisterNPCAnimator();  // the NPC state scripts, then the "NPC" controller
void RegisterNPCPrefabs();
void RegisterPlayerCrocodile();
void RegisterFighters();   // content/prefabs/fighters.h
void RegisterBeachLife();  // content/prefabs/beach_life.h
void RegisterRivalCrocodile();

// The crocodile's look ("Model" with its body, head, tail and legs, and the texture handler),
// shared by the player's crocodile and the rivals.
void AddCrocodileModel(engine::GameObject* croc);
// Its poses from the animator's states, with `jaw` (what the jaws hold) kept at the head.
void AddCrocodilePoses(engine::GameObject* croc, engine::GameObject* jaw);

// The rival crocodile of the kill race and of the menu scene's background (tag "competitor").
inline constexpr const char* kRivalCrocodile = "Competitor/RivalCrocodile";

inline void RegisterPlayPrefabs() {
  RegisterNPCAnimator();
  RegisterNPCPrefabs();
  RegisterFighters();
  RegisterBeachLife();
  RegisterPlayerCrocodile();
  RegisterRivalCrocodile();
  RegisterCollectibles();
}

}  // namespace content
