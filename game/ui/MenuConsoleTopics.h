// The scenario console's `print menus`: the shown full menus, sub-menus and special menus.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json PrintShownMenus();
void RegisterMenuConsoleTopics();

}  // namespace game
