/*
 * Answers the exit prompt: cancelling goes through the UI manager when there is one, confirming
 * quits directly.
 */
#include "game/ui/ExitPopUp.h"

#include "engine/services/device.h"
#include "game/ui/UIManager.h"

namespace game {

void ExitPopUp::ClosePopUp() {
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSpecialMenu();
}

void ExitPopUp::ExitGame() { engine::Device::Quit(); }

}  // namespace game
