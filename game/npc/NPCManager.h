// The NPC population of a play level: on its first frame it switches on the NPC groups that
// fit the level type and the game mode, and points the opening cut-scene at one NPC of the
// group it enabled. The groups are scene objects whose children are the NPCs, inactive until then.
#pragma once

#include "engine/core/engine.h"

namespace game {

class NPCManager : public engine::Component {
 public:
  static inline engine::Ref<NPCManager> Instance;

  engine::Ref<engine::GameObject> AnimalsArea1, AnimalsArea2;
  engine::Ref<engine::GameObject> HumansArea1, HumansArea2;
  engine::Ref<engine::GameObject> Level1Human;  // the humans of level 0
  engine::Ref<engine::GameObject> AttackAnimalsArea1, AttackAnimalsArea2;
  engine::Ref<engine::GameObject> AttackHumansArea1, AttackHumansArea2;

  void Awake() override;
  void Start() override { EnableNPC(); }
  void OnDestroy() override;

  void EnableNPC();
  void AssignCutSceneObject(engine::GameObject* obj);

 private:
  void EnableHumans(int level, int areaIndex);
  void EnableAnimals(int areaIndex);
  void CutSceneOn(const engine::Ref<engine::GameObject>& group);
};

}  // namespace game
