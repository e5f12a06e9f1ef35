/*
 * Looks up the current episode and level in two grids and creates the pickups they call for at
 * that level's scene points. Start does this unless a tutorial level is still being taught, in
 * which case SpawnAttack has to be called from outside.
 */
#include "game/hunting/AttackSpawnManager.h"

#include "engine/core/log.h"
#include "game/core/UserPrefs.h"

namespace game {
namespace {

// Episodes count from 1 and levels from 0, so FireAt(1, 2) reads row 0, column 2, which is 1.
// Level 24 is outside and gives 0.
bool InGrid(int episode, int level) {
  return episode >= 1 && episode <= AttackSpawnManager::kEpisodes && level >= 0 && level < AttackSpawnManager::kLevels;
}

}  // namespace

std::int32_t AttackSpawnManager::FireAt(int episode, int level) {
  return InGrid(episode, level) ? FireAttackPerLevel[episode - 1][level] : 0;
}

std::int32_t AttackSpawnManager::BombAt(int episode, int level) {
  return InGrid(episode, level) ? BombAttackPerLevel[episode - 1][level] : 0;
}

void AttackSpawnManager::Awake() { Instance = this; }

// The tutorial places its own levels' pickups; a later level reached with the tutorial still
// open (its last level skipped) has no lesson to ask for them.
void AttackSpawnManager::Start() {
  if (UserPrefs::isTutorialFinished || UserPrefs::currentLevel > UserPrefs::kLastTutorialLevel) SpawnAttack();
}

void AttackSpawnManager::OnDestroy() {
  // Cleared only if it still points here, so an instance that woke later keeps its place.
  if (Instance.get() == this) Instance.reset();
}

// Grid values are only tested against zero: BombAt(1, 10) is 2 and still places one pickup. Each
// call creates new objects, so a second call would double them.
void AttackSpawnManager::SpawnAttack() {
  const int episode = UserPrefs::currentEpisode;
  const int level = UserPrefs::currentLevel;
  engine::Log::Info("EPisode and Level are : " + std::to_string(episode - 1) + " :: " + std::to_string(level));
  if (FireAt(episode, level) != 0) Place(fireBallAttack, fireAttackPosition, level);
  if (BombAt(episode, level) != 0) Place(bombAttack, bombAttackPosition, level);
}

void AttackSpawnManager::Place(const engine::Prefab& pickup, const std::vector<engine::Ref<engine::Transform>>& points,
                               int level) {
  // A short point list, an empty point or an unset prefab means no pickup. A negative level can't
  // get here, because the grid lookup gives 0 for it.
  if (!pickup || level >= static_cast<int>(points.size())) return;
  engine::Transform* at = points[static_cast<size_t>(level)].get();
  if (!at) return;
  engine::Instantiate(pickup, at->position(), at->rotation());
}

}  // namespace game
