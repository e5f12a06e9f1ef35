// What the hunt puts into the play scene, as a scene editor would: the hub with the HUD's
// widgets (joystick aside, which the HUD builder makes), the tutorial's button groups and
// texts, the effects, markers, projectile and pickups as prefabs, the pickups' 24 positions
// and the level references' attack templates. The HUD builder, the level builder and
// RegisterAll call in here.
#pragma once

#include "engine/core/engine.h"

namespace game {
class EventHandler;
class References;
}  // namespace game

namespace content {

namespace level {
struct CoastData;
class Terrain;
}  // namespace level

namespace hud {

// Resource paths of the hunt's prefabs.
inline constexpr const char* kBloodSplat = "Effects/BloodSplat";
inline constexpr const char* kFireAttack = "Effects/FireAttack";
inline constexpr const char* kAttackLaunch = "Effects/AttackLaunch";
inline constexpr const char* kProjectile = "Effects/Projectile";
inline constexpr const char* kProjectileFlash = "Effects/ProjectileFlash";
inline constexpr const char* kProjectileHit = "Effects/ProjectileHit";
inline constexpr const char* kTargetMarker = "Effects/TargetMarker";
inline constexpr const char* kFireBallPickup = "Pickups/FireBallAttack";
inline constexpr const char* kBombPickup = "Pickups/BombAttack";
inline constexpr const char* kFeedPlayer = "uGUIMenus/FeedPlayer";

// The HUD's object names the console, the desktop keys and the tutorial address.
inline constexpr const char* kBiteButton = "BiteButton";
inline constexpr const char* kRunButton = "RunButton";
inline constexpr const char* kFireAttackButton = "FireAttackButton";
inline constexpr const char* kProjectileAttackButton = "ProjectileAttackButton";
inline constexpr const char* kSizeButton = "SizeButton";
inline constexpr const char* kSearchButton = "SearchButton";
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kStoreButton = "StoreButton";

// The hub and its widgets on the HUD root; `joystick` is the HUD's joystick object.
void AddHuntingHud(engine::GameObject& hudRoot, engine::GameObject* joystick);
// The tutorial's groups for career levels 0 to 2, from the HUD's buttons (found by name).
void AddTutorialGroups(game::EventHandler& hub, engine::GameObject& hudRoot);

// The crocodile's hunting parts: the prey grab on "MouthTrigger", the range list on
// "PlayerTrigger", the marking on "DetectionTrigger" and the body's colour flash.
void AddPlayerHunting(engine::GameObject& crocodile);

// The effects, marker, projectile, pickups and the hunger overlay.
void RegisterHuntPrefabs();

// The level references' fire, projectile and launch templates.
void SetAttackTemplates(game::References& refs);
// The pickup spawner on the manager, with a fire and a projectile point per level index.
void AddAttackPickups(engine::GameObject& manager, const level::CoastData& coast, const level::Terrain& terrain);

}  // namespace hud
}  // namespace content
