/*
 * Finds menus by name in a list and loads their objects on demand. GetOrLoad keeps what it loads
 * in the entry itself, and the other functions only read that state, so asking whether a menu is
 * shown or hiding the menus never loads one.
 */
#include "game/ui/AllMenus.h"

#include "game/ui/UIManager.h"

namespace game::menus {

AllMenus* Find(std::vector<AllMenus>& entries, std::string_view name) {
  for (auto& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

const AllMenus* Find(const std::vector<AllMenus>& entries, std::string_view name) {
  for (const auto& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

engine::GameObject* GetOrLoad(AllMenus& entry, engine::Transform* parent) {
  if (engine::GameObject* loaded = entry.menu.get()) return loaded;
  // If the load yields null the entry stays empty, and the next request tries again.
  entry.menu = engine::Ref<engine::GameObject>(UIManager::LoadFromResources(entry.name, parent));
  return entry.menu.get();
}

void HideLoaded(const std::vector<AllMenus>& entries) {
  for (const auto& e : entries)
    if (engine::GameObject* m = e.menu.get()) m->SetActive(false);
}

bool IsShown(const std::vector<AllMenus>& entries, std::string_view name) {
  const AllMenus* e = Find(entries, name);
  engine::GameObject* m = e ? e->menu.get() : nullptr;
  // A menu that is active itself but sits under a hidden parent counts as not shown.
  return m && m->activeInHierarchy();
}

void Show(engine::GameObject* menu) {
  if (menu) menu->SetActive(true);
}

}  // namespace game::menus
