// Places a level's special-attack pickups: per episode and level index a grid says whether the
// fire pickup and the projectile pickup appear, each at its own scene point for that level. On
// the level's manager object; places them when it starts once the tutorial is finished (or on a
// level past the tutorial's), and on the tutorial's request before that.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class AttackSpawnManager : public engine::Component {
 public:
  static constexpr int kEpisodes = 3;
  static constexpr int kLevels = 24;
  // Row = episode - 1, column = level index; non-zero places the pickup.
  static constexpr std::int32_t FireAttackPerLevel[kEpisodes][kLevels] = {
      {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1},
      {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1},
      {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1},
  };
  static constexpr std::int32_t BombAttackPerLevel[kEpisodes][kLevels] = {
      {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 2, 1, 2, 0, 1, 1, 0, 1, 1, 0, 1, 2, 1, 1},
      {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 2, 0, 1, 0, 1, 2, 1, 0, 0, 1, 1, 1, 1},
      {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 2, 0, 1, 0, 1, 2, 1, 0, 0, 1, 1, 1, 1},
  };

  static inline engine::Ref<AttackSpawnManager> Instance;

  engine::Prefab fireBallAttack;                                   // the fire pickup
  engine::Prefab bombAttack;                                       // the projectile pickup
  std::vector<engine::Ref<engine::Transform>> fireAttackPosition;  // one per level index
  std::vector<engine::Ref<engine::Transform>> bombAttackPosition;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SpawnAttack();

  // The grid entries; 0 outside the grids.
  static std::int32_t FireAt(int episode, int level);
  static std::int32_t BombAt(int episode, int level);

 private:
  static void Place(const engine::Prefab& pickup, const std::vector<engine::Ref<engine::Transform>>& points, int level);
};

}  // namespace game
