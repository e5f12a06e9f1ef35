#include "game/ui/NotificationPopUp.h"

#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void CloseSpecialMenus() {
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSpecialMenu();
}

}  // namespace

void NotificationPopUp::OnEnable() {
  if (messageText) messageText->text = GameManager::Instance()->popUpTxt;
  StartCoroutine(CloseLater());
}

// Hiding the pop-up ends the pending close with it.
void NotificationPopUp::ClosePopUp() { CloseSpecialMenus(); }

engine::Coroutine NotificationPopUp::CloseLater() {
  co_await engine::WaitForSeconds(timeToClose);
  CloseSpecialMenus();
}

}  // namespace game
