/*
 * Finds menus by name across the current scene's registries and its own persistent lists, and
 * decides what is hidden when one is shown. It survives scene loads, while the registries belong
 * to their scenes, so they are held as references and tested before each use. SwitchMenu, SubMenu
 * and SpecialMenus each handle one layer, and a name is looked up in the registries before the
 * persistent lists where both apply.
 */
#include "game/ui/UIManager.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/MenuUIManager.h"

namespace game {
namespace {

constexpr int kMenuSceneIndex = 1;

bool IsPlaySceneIndex(int index) { return index == 2 || index == 3; }

void AddShown(const std::vector<AllMenus>& entries, std::vector<std::string>& out) {
  // Entries that are not loaded are skipped, and so is a menu that is itself active under a hidden
  // parent.
  for (const auto& e : entries)
    if (engine::GameObject* m = e.menu.get(); m && m->activeInHierarchy()) out.push_back(e.name);
}

}  // namespace

void UIManager::Awake() {
  Instance = engine::Ref<UIManager>(this);
  gameObject().DontDestroyOnLoad();
  // Both calls come after the instance is published and cover menus already present in the lists.
  HideAll();
  HideAllSubMenus();
}

engine::GameObject* UIManager::LoadFromResources(std::string_view name, engine::Transform* parent) {
  engine::Prefab prefab = engine::Resources::Load(std::string(kResourceFolder) + std::string(name));
  if (!prefab) {
    engine::Log::Warning("UIManager: no menu resource " + std::string(kResourceFolder) + std::string(name));
    return nullptr;
  }
  engine::GameObject* menu = engine::Instantiate(prefab, parent);
  // The object gets the plain menu name, without the resource folder.
  if (menu) menu->setName(std::string(name));
  return menu;
}

void UIManager::MenuUIActivated(MenuUIManager* registry) { menuUIManager = engine::Ref<MenuUIManager>(registry); }

void UIManager::GameplayUIActivated(GameplayUIManager* registry) {
  gameplayUIManager = engine::Ref<GameplayUIManager>(registry);
}

// Looks up only the registry that fits the active scene's build index and leaves the other
// reference as it was. In a scene with any other index neither changes.
void UIManager::GetReference() {
  int index = engine::SceneManager::GetActiveScene().buildIndex;
  if (IsPlaySceneIndex(index))
    gameplayUIManager = engine::Ref<GameplayUIManager>(engine::GameObject::FindObjectOfType<GameplayUIManager>(true));
  if (index == kMenuSceneIndex)
    menuUIManager = engine::Ref<MenuUIManager>(engine::GameObject::FindObjectOfType<MenuUIManager>(true));
}

// Special menus are not touched here; CloseSpecialMenu is what hides them.
void UIManager::HideAll() {
  if (GameplayUIManager* play = gameplayUIManager.get()) play->HideAll();
  if (MenuUIManager* menu = menuUIManager.get()) menu->HideAll();
  menus::HideLoaded(allMenus);
}

void UIManager::HideAllSubMenus() {
  if (GameplayUIManager* play = gameplayUIManager.get()) play->HideAllSubMenus();
  if (MenuUIManager* menu = menuUIManager.get()) menu->HideAllSubMenus();
  menus::HideLoaded(subMenus);
}

void UIManager::SwitchMenu(std::string_view name, bool hideAll) {
  // The scene may have changed since the last switch, so the registry references are refreshed
  // before the lookup.
  GetReference();
  engine::GameObject* found = nullptr;
  if (MenuUIManager* menu = menuUIManager.get()) found = menu->GetMenu(name);
  if (!found)
    if (GameplayUIManager* play = gameplayUIManager.get()) found = play->GetMenu(name);
  if (found) {
    // Hiding waits until the name has been found, so an unknown name leaves the current screen
    // standing. The target may be among the hidden menus, which is why Show has to follow.
    if (hideAll) HideAll();
    menus::Show(found);
    return;
  }
  // A persistent menu is drawn over whatever is shown; the next scene screen hides it.
  if (AllMenus* e = menus::Find(allMenus, name)) menus::Show(menus::GetOrLoad(*e, &transform()));
}

void UIManager::SubMenu(std::string_view name) {
  // Sub-menus replace one another, so the old ones are hidden before the lookup; a name found
  // nowhere still closes them.
  HideAllSubMenus();
  engine::GameObject* found = nullptr;
  if (MenuUIManager* menu = menuUIManager.get()) found = menu->GetSubMenu(name);
  if (!found)
    if (GameplayUIManager* play = gameplayUIManager.get()) found = play->GetSubMenu(name);
  if (!found)
    if (AllMenus* e = menus::Find(subMenus, name)) found = menus::GetOrLoad(*e, &transform());
  menus::Show(found);
}

void UIManager::SpecialMenus(std::string_view name) {
  // Only an object already held by the entry is shown: unlike the other two layers, special menus
  // are not loaded on demand.
  if (AllMenus* e = menus::Find(specialMenus, name)) menus::Show(e->menu.get());
}

void UIManager::CloseSubMenu() { HideAllSubMenus(); }

void UIManager::CloseSpecialMenu() { menus::HideLoaded(specialMenus); }

void UIManager::CloseMenu(std::string_view name) {
  // A registry answers true as soon as it knows the name, even if that menu is not loaded, so a
  // persistent menu of the same name is then left alone.
  if (GameplayUIManager* play = gameplayUIManager.get(); play && play->CloseMenu(name)) return;
  if (MenuUIManager* menu = menuUIManager.get(); menu && menu->CloseMenu(name)) return;
  if (AllMenus* e = menus::Find(allMenus, name))
    if (engine::GameObject* m = e->menu.get()) m->SetActive(false);
}

bool UIManager::GetActiveMenu(std::string_view name) const {
  // A registry that knows the name but does not show it does not end the search, so a same-named
  // menu elsewhere can still give true.
  if (MenuUIManager* menu = menuUIManager.get(); menu && menu->GetActiveMenu(name)) return true;
  if (GameplayUIManager* play = gameplayUIManager.get(); play && play->GetActiveMenu(name)) return true;
  return menus::IsShown(allMenus, name);
}

engine::GameObject* UIManager::GetActiveSubMenu(std::string_view name) const {
  // Only the gameplay registry is asked; sub-menus of the menu scene or the persistent list are
  // not reported here.
  GameplayUIManager* play = gameplayUIManager.get();
  return play ? play->GetActiveSubMenu(name) : nullptr;
}

UIManager::Shown UIManager::ShownMenus() const {
  Shown s;
  for (const SceneMenuRegistry* r :
       {static_cast<const SceneMenuRegistry*>(menuUIManager.get()),
        static_cast<const SceneMenuRegistry*>(gameplayUIManager.get())}) {
    if (!r) continue;
    AddShown(r->allMenus, s.menus);
    AddShown(r->subMenus, s.subMenus);
  }
  AddShown(allMenus, s.menus);
  AddShown(subMenus, s.subMenus);
  AddShown(specialMenus, s.specialMenus);
  return s;
}

}  // namespace game
