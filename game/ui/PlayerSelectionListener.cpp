/*
 * Fills the side panel once at start, then answers clicks on the button it sits on. Start looks
 * the scene objects up by name and tag, and the steps after that work from the references found.
 * The lock state drawn is that of the texture selected at that moment, since nothing here redraws
 * it later.
 */
#include "game/ui/PlayerSelectionListener.h"

#include <string>

#include "engine/services/analytics.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"

namespace game {
namespace {

constexpr int kPlaySceneIndex = 2;
constexpr int kBarSegments = 10;

engine::Ref<engine::GameObject> Named(const char* name) { return engine::GameObject::Find(name); }
engine::Ref<engine::GameObject> Tagged(const char* tag) { return engine::GameObject::FindWithTag(tag); }

// The three settings change together because alpha alone would leave an invisible group still
// taking taps. A null group is skipped.
void SetGroup(const engine::Ref<engine::CanvasGroup>& group, bool on) {
  if (!group) return;
  group->alpha = on ? 1.0f : 0.0f;
  group->interactable = on;
  group->blocksRaycasts = on;
}

// Gives null for a missing object as well as for one without a canvas group, which SetGroup
// accepts.
engine::Ref<engine::CanvasGroup> GroupOf(const engine::Ref<engine::GameObject>& go) {
  return go ? engine::Ref<engine::CanvasGroup>(go->GetComponent<engine::CanvasGroup>()) : nullptr;
}

}  // namespace

void PlayerSelectionListener::Start() {
  // No event camera to set: our canvases take screen points directly.
  if (gameObject().name() == "btn_Unlock") SetGroup(GroupOf(engine::Ref<engine::GameObject>(&gameObject())), false);
  // Must come before the steps below, which read the references it fills. Each of them checks for
  // null, so an absent label or panel only loses its own part.
  FindSceneObjects();
  if (coinsLabel)
    if (auto* text = coinsLabel->GetComponent<engine::Text>()) text->text = std::to_string(UserPrefs::totalCoins);
  ShowLockState(UserPrefs::IsPlayerUnlocked(UserPrefs::playerID));
  DisableBars(attackBarPanel.get(), "WolfAttackbar_");
  DisableBars(healthBarPanel.get(), "WolfHealthbar_");
}

void PlayerSelectionListener::FindSceneObjects() {
  coinsLabel = Tagged("lbl_CoinsSelectionMenu");
  attackBarPanel = Named("AttackBarPanel");
  healthBarPanel = Named("HealthBarPanel");
  unlockBtn = Named("btn_Unlock");
  wolfPrice = Tagged("lbl_WolfPrice");
  wolfName = Tagged("WolfName");
  wolfDesc = Tagged("lbl_WolfDescription");
  references = engine::Ref<ReferenceScript>(ReferenceScript::FindOrCreate());
  unlockCG = GroupOf(unlockBtn);
  lockCG = GroupOf(Tagged("lock_SelectionMenu"));
}

// Both groups follow the same rule: a locked texture shows the lock and a live unlock button, an
// unlocked one hides both.
void PlayerSelectionListener::ShowLockState(bool unlocked) {
  SetGroup(unlockCG, !unlocked);
  SetGroup(lockCG, !unlocked);
}

void PlayerSelectionListener::DisableBars(engine::GameObject* panel, const char* segmentPrefix) {
  const std::string* sprite = references ? references->GetSprite("disable") : nullptr;
  if (!panel || !sprite) return;
  // Segment names count from 1, so the attack panel is searched for "WolfAttackbar_1" to
  // "WolfAttackbar_10". A segment that is missing or has no image is passed over.
  for (int k = 1; k <= kBarSegments; ++k) {
    engine::Transform* segment = panel->transform().Find(segmentPrefix + std::to_string(k));
    if (auto* image = segment ? segment->gameObject().GetComponent<engine::Image>() : nullptr) image->sprite = *sprite;
  }
}

void PlayerSelectionListener::BtnOnClick() {
  const std::string& name = gameObject().name();
  if (name == "btn_Play") {
    // A locked texture ends the click before the event, the sound and the scene load.
    if (!UserPrefs::IsPlayerUnlocked(UserPrefs::playerID)) return;
    engine::Analytics::NewDesignEvent("PlayerSelection:Play");
    GameManager* gm = GameManager::Instance();
    gm->SetSoundState(SoundState::BUTTONCLICKSOUND);
    gm->LoadLoadingScreen(kPlaySceneIndex);
  } else if (name == "btn_Unlock") {
    GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  }
}

}  // namespace game
