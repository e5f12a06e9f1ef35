// A menu registry entry: a menu name and its root object. An empty or destroyed object means
// "not loaded yet"; the next request for the name loads a fresh copy from "uGUIMenus/" + name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace game {

struct AllMenus {
  std::string name;                      // compared exactly
  engine::Ref<engine::GameObject> menu;  // the menu's root, if loaded
};

namespace menus {

// The first entry with this name, or nullptr.
AllMenus* Find(std::vector<AllMenus>& entries, std::string_view name);
const AllMenus* Find(const std::vector<AllMenus>& entries, std::string_view name);
// The entry's object, loading it under `parent` when it is not loaded.
engine::GameObject* GetOrLoad(AllMenus& entry, engine::Transform* parent);
// Hides every loaded entry.
void HideLoaded(const std::vector<AllMenus>& entries);
// A loaded entry of that name that is shown.
bool IsShown(const std::vector<AllMenus>& entries, std::string_view name);
// Shows an object (a menu root).
void Show(engine::GameObject* menu);

}  // namespace menus
}  // namespace game
