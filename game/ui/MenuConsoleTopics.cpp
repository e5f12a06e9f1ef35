/*
 * Builds a JSON snapshot of the shown menus on each console request, so the answer reflects the
 * moment of asking.
 */
#include "game/ui/MenuConsoleTopics.h"

#include "engine/core/inspector.h"
#include "game/ui/NotificationPopUp.h"
#include "game/ui/UIManager.h"

namespace game {

nlohmann::json PrintShownMenus() {
  UIManager::Shown shown;
  // Without a UIManager the default Shown is reported instead.
  if (UIManager* ui = UIManager::Instance.get()) shown = ui->ShownMenus();
  nlohmann::json out{{"menus", shown.menus}, {"subMenus", shown.subMenus}, {"specialMenus", shown.specialMenus}};
  const auto* note = engine::GameObject::FindObjectOfType<NotificationPopUp>();
  // The key "notification" is left out when no pop-up with a text is found.
  if (note && note->messageText) out["notification"] = note->messageText->text;  // the one on screen
  return out;
}

void RegisterMenuConsoleTopics() {
  engine::Inspector::RegisterPrint("menus", [](std::string_view) { return PrintShownMenus(); });
}

}  // namespace game
