/*
 * Writes the stored coin total into a label on enabling and at each coin event until disabling,
 * since changes made while disabled go unheard.
 */
#include "game/ui/UpdateCurrency.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"

namespace game {

void UpdateCurrency::OnEnable() {
  if (!text) text = gameObject().GetComponent<engine::Text>();
  Show();
  GameManager::updateCoins.Add(this, [this] { Show(); });
}

void UpdateCurrency::OnDisable() { GameManager::updateCoins.Remove(this); }

void UpdateCurrency::Show() {
  if (text) text->text = std::to_string(UserPrefs::totalCoins);
}

}  // namespace game
