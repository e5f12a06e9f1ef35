/*
 * Handles prey that touches the trigger in one of two ways, chosen by isReadyToDetect. When it is
 * set, prey not yet flagged as a target gets a marker and is counted, and the count, reset on
 * enable, is judged on disable. When it is clear, prey is added to enemysInRange on entry and
 * taken out on exit or by RemoveTargetFromList.
 */
#include "game/missions/TutorialTrigger.h"

#include "engine/physics/collider.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/npc/NPCDestroyController.h"

namespace game {
namespace {

// A null reference is passed over, so one unassigned pop-up does not keep the others from being
// hidden.
void Hide(const engine::Ref<engine::GameObject>& go) {
  if (go) go->SetActive(false);
}

}  // namespace

bool TutorialTrigger::IsPrey(const engine::GameObject& go) { return go.CompareTag("Enemy") || go.CompareTag("Animal"); }

void TutorialTrigger::OnStart() {
  if (Variables::_gameMode == GameMode::CAREER && UserPrefs::currentLevel < 2) return;
  EventHandler* hub = EventHandler::Instance.get();
  if (!hub) return;
  Hide(hub->tutorialBackgroundImage);
  Hide(hub->joystickTutorialPopup);
  Hide(hub->TutorialPopup);
}

void TutorialTrigger::OnEnable() {
  if (isReadyToDetect) enemyCount = 0;
}

void TutorialTrigger::OnDisable() {
  // Zero also covers a search that met only prey flagged earlier, since Mark returns before
  // counting those.
  if (!isReadyToDetect || enemyCount != 0) return;
  if (EventHandler* hub = EventHandler::Instance.get()) hub->EnableNotification("No Enemy in Range");
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& go = other.gameObject();
  if (!IsPrey(go)) return;
  if (isReadyToDetect)
    Mark(go);
  else
    Enlist(go.transform());
}

void TutorialTrigger::OnTriggerExit(engine::Collider& other) {
  if (isReadyToDetect || !IsPrey(other.gameObject())) return;
  Delist(other.transform());
}

void TutorialTrigger::Mark(engine::GameObject& prey) {
  auto* npc = prey.GetComponent<NPCDestroyController>();
  // The flag sits on the prey and is not cleared here, so a second collider or a later search adds
  // no second marker.
  if (!npc || npc->isAlreadyPlayerTarget) return;
  npc->isAlreadyPlayerTarget = true;
  if (targetPrefeb) {
    engine::GameObject* marker = engine::Instantiate(targetPrefeb, &prey.transform());
    // The marker is a child of the prey, so the offset is local and the marker moves along with
    // it.
    marker->transform().setLocalPosition(kMarkerOffset);
  }
  ++enemyCount;
  if (!UserPrefs::isTutorialFinished)
    if (EventHandler* hub = EventHandler::Instance.get()) hub->CloseTutorialBg();
}

// The list is cleaned lazily: the scan stops at the first destroyed entry and reuses its slot.
void TutorialTrigger::Enlist(engine::Transform& prey) {
  // With [A, null, B], an entering C leaves [A, B, C]: the gap closes and the newcomer goes to the
  // back.
  for (auto it = enemysInRange.begin(); it != enemysInRange.end(); ++it) {
    if (!*it) {
      enemysInRange.erase(it);
      break;
    }
    if (it->get() == &prey) return;
  }
  enemysInRange.emplace_back(&prey);
}

void TutorialTrigger::Delist(const engine::Transform& prey) {
  for (auto it = enemysInRange.begin(); it != enemysInRange.end(); ++it) {
    if (!*it || it->get() == &prey) {
      enemysInRange.erase(it);
      return;
    }
  }
}

void TutorialTrigger::RemoveTargetFromList(const engine::GameObject& targetObj) {
  for (auto it = enemysInRange.begin(); it != enemysInRange.end(); ++it) {
    // The null test must come first, because the entry is dereferenced right after it.
    if (*it && &(*it)->gameObject() == &targetObj) {
      enemysInRange.erase(it);
      return;
    }
  }
}

}  // namespace game
