/*
 * Keeps a button pulsing by having each pulse schedule the next, and shows or hides it through the
 * canvas group that Start looks up.
 */
#include "game/missions/HintBtnScript.h"

#include "engine/tween/tween.h"

namespace game {

void HintBtnScript::Awake() {
  // The name has to match the string Pulse passes to Invoke, or the pulse would not repeat.
  RegisterMessage("Pulse", [this] { Pulse(); });
}

void HintBtnScript::Start() {
  btnCG = GetComponent<engine::CanvasGroup>();
  Pulse();
}

void HintBtnScript::Pulse() {
  engine::Tween::PunchScale(gameObject(), kPulseAmount, kPulseSeconds);
  Invoke("Pulse", kPulseEvery);
}

void HintBtnScript::HidePanel() {
  engine::CanvasGroup* group = btnCG.get();
  if (!group) return;
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
}

void HintBtnScript::ShowPanel() {
  engine::CanvasGroup* group = btnCG.get();
  if (!group) return;
  group->alpha = 1.0f;
  group->interactable = true;
  group->blocksRaycasts = true;
}

}  // namespace game
