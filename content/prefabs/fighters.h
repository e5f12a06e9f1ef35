// The NPCs that fight back, as prefabs: armed and unarmed pursuers, charging animals, way-point
// patrollers, behaviour-tree attackers and the shotgun hunters that come ashore from the sea.
// The level data names them by kind; a fighter with a patrol route gets its way-points here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace content {

inline constexpr std::string_view kAttackerTree = "Attacker";

// The look of a fighter's body, built like the prey NPCs but without their wandering brain.
struct FighterLooks {
  const char* kind;
  bool human;
  engine::Color body, detail;
  float walkSpeed;  // metres/second
  // Whether the body's animator and agent rest while no camera sees it; not for a fighter whose
  // blows come from its animation wherever the crocodile is.
  bool restsUnseen = true;
};
engine::GameObject* BuildFighterBody(const FighterLooks& looks);  // content/prefabs/npcs.cpp

// The resource path of a fighter kind named in the level data ("ArmedGuard"...); "" if unknown.
std::string FighterPathFor(std::string_view kind);
// Hands the route to whichever brain the fighter has.
void AssignPatrolRoute(engine::GameObject& fighter, const std::vector<engine::Ref<engine::GameObject>>& points);

// The hunter's route choice: 0 the first running route, 1 the second.
void ChooseSwimRoute(engine::GameObject& fighter, int path);

void RegisterFighters();  // the attacker's tree leaves and tree, then the prefabs

}  // namespace content
