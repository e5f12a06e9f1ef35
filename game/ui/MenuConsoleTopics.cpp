#include "game/ui/MenuConsoleTopics.h"

#include "engine/core/inspector.h"
#include "game/ui/UIManager.h"

namespace game {

nlohmann::json PrintShownMenus() {
  UIManager::Shown shown;
  if (UIManager* ui = UIManager::Instance.get()) shown = ui->ShownMenus();
  return {{"menus", shown.menus}, {"subMenus", shown.subMenus}, {"specialMenus", shown.specialMenus}};
}

void RegisterMenuConsoleTopics() {
  engine::Inspector::RegisterPrint("menus", [](std::string_view) { return PrintShownMenus(); });
}

}  // namespace game
