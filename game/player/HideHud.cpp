/*
 * Looks the HUD up by tag on each call; without a match nothing happens.
 */
#include "game/player/HideHud.h"

namespace game {

void HideHud::Awake() {
  RegisterMessage("hidehud", [this] { hidehud(); });
}

void HideHud::hidehud() {
  if (engine::GameObject* hud = engine::GameObject::FindWithTag("Hud")) hud->SetActive(false);
}

}  // namespace game
