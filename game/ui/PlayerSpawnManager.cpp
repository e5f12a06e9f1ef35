/*
 * Places the player's crocodile when a level starts. Init picks the pose from the current level's
 * start point, creates the crocodile and the coin chest there, then passes the crocodile to the
 * level references. StartFollowCamera comes last because it reads `player`, which stays null when
 * the resource could not be loaded.
 */
#include "game/ui/PlayerSpawnManager.h"

#include "engine/core/log.h"
#include "game/core/UserPrefs.h"
#include "game/missions/References.h"

#include "game/player/SmoothFollow.h"

namespace game {
namespace {

engine::GameObject* MainCamera() { return engine::GameObject::FindWithTag("MainCamera"); }

// Depth-first search that tests the root itself before its children and returns the first match,
// so with duplicate names the earlier branch wins. It gives nullptr when no object in the tree has
// the name.
engine::Transform* FindInTree(engine::Transform& root, const std::string& name) {
  if (root.gameObject().name() == name) return &root;
  for (engine::Transform* child : root.children())
    if (engine::Transform* found = FindInTree(*child, name)) return found;
  return nullptr;
}

}  // namespace

void PlayerSpawnManager::Init() {
  for (auto& content : SimpleModeData)
    if (content) content->SetActive(true);

  // The spawner's own position with no rotation is the fallback, used when the level index is out
  // of range or its entry is empty.
  engine::Vector3 position = transform().position();
  engine::Quaternion rotation = engine::math::kIdentity;
  const int level = UserPrefs::currentLevel;
  if (level >= 0 && level < static_cast<int>(CrocodilePositionPerLevel.size()) && CrocodilePositionPerLevel[level]) {
    const engine::Transform& start = CrocodilePositionPerLevel[level]->transform();
    position = start.position();
    rotation = start.rotation();
  } else {
    engine::Log::Info("PlayerSpawnManager: no start point for level " + std::to_string(level));
  }

  engine::Prefab prefab = engine::Resources::Load(playerName);
  player = prefab ? engine::Instantiate(prefab, position, rotation) : nullptr;
  if (coinChest) engine::Instantiate(coinChest, position, rotation);

  // A References component on this same object is preferred; the shared instance is used only when
  // there is none.
  References* refs = GetComponent<References>();
  if (!refs) refs = References::Instance.get();
  if (refs) refs->SetPlayer(player.get());

  StartFollowCamera();
  // Vibration needs no set-up on our platforms: Device::Vibrate works as it is.
}

void PlayerSpawnManager::StartFollowCamera() {
  engine::GameObject* camera = MainCamera();
  // Without a tagged main camera or a created player the follow component is left untouched.
  if (!camera || !player) return;
  engine::Transform* target = FindInTree(player->transform(), kCameraTargetName);
  if (auto* follow = camera->GetComponent<SmoothFollow>()) {
    _smoothFollow = follow;
    follow->setEnabled(true);
    follow->target = target;
  }
}

}  // namespace game
