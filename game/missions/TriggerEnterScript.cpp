/*
 * Compares the entering collider's tag with TagFilter, then runs the branch that actionToPerform
 * selects. Three branches finish within the call by switching this object off, two of them after
 * lowering the shared mission count. The coin branch hands over to a coroutine that spans two
 * waits and switches the object off at its end.
 */
#include "game/missions/TriggerEnterScript.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/core/GameManager.h"
#include "game/core/Saturating.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"

namespace game {

void TriggerEnterScript::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(TagFilter)) return;
  switch (actionToPerform) {
    case Mode::OnlyDeactivate:
      gameObject().SetActive(false);
      break;
    case Mode::DeactivateAndObjectiveComplete:
      CompleteMissionStep();
      gameObject().SetActive(false);
      break;
    case Mode::Deactive_Enable_ObjectiveComplete:
      CompleteMissionStep();
      if (objectToEnable) objectToEnable->SetActive(true);
      gameObject().SetActive(false);
      break;
    case Mode::CollectCoins:
      StartCoroutine(OpenChest());
      break;
    default:
      engine::Log::Info("Someone enter in your trigger");
      break;
  }
}

void TriggerEnterScript::CompleteMissionStep() {
  Variables::currentMissionCount -= 1;
  // The count drops even when there is no hub; only the hub's call is skipped.
  if (EventHandler* hub = EventHandler::Instance.get()) hub->SetPreyCount();
}

// A second entry while the chest opens runs this again beside the first: the chest pays twice.
engine::Coroutine TriggerEnterScript::OpenChest() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetBool("OpenChest", true);
  co_await engine::WaitForSeconds(kChestOpenSeconds);
  if (objectToEnable) objectToEnable->SetActive(true);
  // Payment and save come before the second wait, so the coins do not depend on how long the open
  // chest stays.
  UserPrefs::totalCoins = SaturatingAdd(UserPrefs::totalCoins, kChestCoins);
  UserPrefs::Save();
  GameManager::Instance()->InvokeUpdateCurrencyDelegate();
  co_await engine::WaitForSeconds(timeForChestDeactivate);
  gameObject().SetActive(false);
}

}  // namespace game
