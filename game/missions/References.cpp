/*
 * Gathers what a level's other code looks up and sets the level running. Awake publishes the
 * instance, initialises the player spawn, fills the routes and opens the HUD; Start then marks
 * gameplay as on, and OnDestroy withdraws the instance. The cut-scene ends by its timer or by an
 * earlier StopCutscene call.
 */
#include "game/missions/References.h"

#include "game/core/GameManager.h"
#include "game/ui/PlayerSpawnManager.h"
#include "game/ui/UIManager.h"

#include "game/player/PlayerController.h"

namespace game {
namespace {

std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::Ref<engine::GameObject>& parent) {
  std::vector<engine::Ref<engine::GameObject>> points;
  if (!parent) return points;
  for (engine::Transform* child : parent->transform().children()) points.emplace_back(&child->gameObject());
  return points;
}

}  // namespace

References::References() {
  RegisterMessage("StopCutscene", [this] { StopCutscene(); });
}

void References::Awake() {
  // Set before Init, so code run by the spawn can already find this holder.
  Instance = this;
  if (PlayerSpawnManager* spawn = playerSpawnManager.get()) spawn->Init();
  Manager = &gameObject();
  FillRoutes();
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("HUD", true);
}

void References::Start() {
  if (GameManager* gm = GameManager::Existing()) gm->isGameplay = true;
}

void References::OnDestroy() {
  // Another holder's Awake may have replaced the instance by now; clearing it without this test
  // would drop that one.
  if (Instance.get() == this) Instance.reset();
}

void References::FillRoutes() {
  RunningPoints = ChildrenOf(RunningPointsParent);
  RunningPoints1 = ChildrenOf(RunningPointsParent1);
  AnimalRunningPoints = ChildrenOf(AnimalRunningPointsParent);
  AnimalRunningPoints1 = ChildrenOf(AnimalRunningPointsParent1);
  JetSkiMovePoints = ChildrenOf(JetSkiMovePointsParent);
}

engine::Transform* References::GetPlayer() const { return player ? &player->transform() : nullptr; }

PlayerController* References::GetPlayerController() const {
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

std::int32_t References::AreaIndexFor(int level) const {
  // The 0 for a missing entry matches none of the areas 1 to 4, so QuestModeManager then keeps its
  // earlier choice.
  if (level < 0 || level >= static_cast<int>(AreaIndexforQuestMode.size())) return 0;
  return AreaIndexforQuestMode[static_cast<size_t>(level)];
}

void References::playStartCutScene() {
  engine::GameObject* rig = startCutsceneObj.get();
  engine::GameObject* target = cutSceneTarget.get();
  if (!rig || !target) return;
  // The offset is subtracted: a target at (10, 0, 5) with a cutScenePosition of (0, -2, 4) puts
  // the rig at (10, 2, 1).
  rig->transform().setPosition(target->transform().position() - cutScenePosition);
  rig->SetActive(true);
  Invoke("StopCutscene", kCutSceneSeconds);
}

void References::StopCutscene() {
  if (engine::GameObject* rig = startCutsceneObj.get()) rig->SetActive(false);
}

}  // namespace game
