/*
 * Drives UIManager through three small scenes and checks which menus get built, shown and hidden.
 * UIManager is made in scene 0 with menus of its own and outlives later scene loads, while
 * MenuUIManager and GameplayUIManager arrive with scenes 1 and 2 and bring their own lists. A call
 * names a menu, UIManager looks it up across these registries, and an entry without an object is
 * loaded from Resources on first use. Scene 0 therefore has to load first, and a scene's registry
 * before its menus are asked for.
 */
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/MenuUIManager.h"

namespace game {
namespace {

using engine::GameObject;

// Every prefab here counts how often it was built, so tests can see lazy loads and reloads.
std::map<std::string, int>& Builds() {
  // The map outlives each test, so SetUp clears it.
  static std::map<std::string, int> builds;
  return builds;
}

// The builder captures the name by copy because it runs long after this call. The root gets a
// different name from the menu's, so a test can see that loading renames it.
void RegisterMenuPrefab(const std::string& name) {
  engine::Resources::Register("uGUIMenus/" + name, [name] {
    ++Builds()[name];
    GameObject* go = GameObject::Create("prefab root " + name);
    go->SetActive(false);  // menus start hidden until the framework shows them
    return go;
  });
}

// The pointers are raw and set by the scene builders, so menuRegistry dangles once scene 1 is
// replaced; a test that asks whether the registry is gone goes through ui->menuUIManager.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    engine::Resources::Clear();
    Builds().clear();
    for (const char* name : {"Loading", "MainMenu", "Levels", "HUD", "PauseMenu", "AttackBuyMenu", "Popup",
                             "SharedSub", "Shared", "NoMoreAds"})
      RegisterMenuPrefab(name);

    // Registering only stores the builder: ui stays null until LoadNow(0) at the end of SetUp runs
    // it.
    engine::SceneManager::Register(0, "Start", [this] {
      GameObject* root = GameObject::Create("UIManager");
      ui = root->AddComponent<UIManager>();
      // An empty second value means not loaded yet. Shared is listed in all three registries, to
      // show which of them answers first.
      ui->allMenus = {{"Loading", {}}, {"Shared", {}}};
      ui->subMenus = {{"NoMoreAds", {}}};
      for (const char* name : {"Shop", "Exit"}) {
        GameObject* overlay = GameObject::Create(name);
        overlay->transform().SetParent(&root->transform(), false);
        // Special menus are objects placed in the scene, not prefabs, so they are hidden by hand
        // here.
        overlay->SetActive(false);
        ui->specialMenus.push_back({name, overlay});
      }
    });
    engine::SceneManager::Register(1, "Plugins", [this] {
      menuRegistry = GameObject::Create("MenuCanvas")->AddComponent<MenuUIManager>();
      menuRegistry->allMenus = {{"MainMenu", {}}, {"Levels", {}}, {"Shared", {}}};
      menuRegistry->subMenus = {{"Popup", {}}, {"SharedSub", {}}};
    });
    engine::SceneManager::Register(2, "GamePlayScene", [this] {
      playRegistry = GameObject::Create("GameplayCanvas")->AddComponent<GameplayUIManager>();
      playRegistry->allMenus = {{"HUD", {}}, {"Shared", {}}};
      playRegistry->subMenus = {{"PauseMenu", {}}, {"AttackBuyMenu", {}}, {"SharedSub", {}}};
    });
    engine::SceneManager::LoadNow(0);
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Returns null both for an unknown name and for a listed menu that is not loaded, and never
  // loads anything itself.
  GameObject* Menu(std::vector<AllMenus>& entries, const std::string& name) {
    for (auto& e : entries)
      if (e.name == name) return e.menu.get();
    return nullptr;
  }
  // A menu under a hidden parent counts as hidden, and null counts as not shown.
  bool Shown(GameObject* go) { return go && go->activeInHierarchy(); }

  UIManager* ui = nullptr;
  MenuUIManager* menuRegistry = nullptr;
  GameplayUIManager* playRegistry = nullptr;
};

TEST_F(UIManagerTest, MenusLoadLazilyUnderTheirRegistryNamedLikeTheMenu) {
  engine::SceneManager::LoadNow(1);
  // Uses count, because operator[] would insert the key it asks about.
  EXPECT_EQ(Builds().count("MainMenu"), 0u);
  ui->SwitchMenu("MainMenu", true);
  GameObject* main = Menu(menuRegistry->allMenus, "MainMenu");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "MainMenu");
  EXPECT_EQ(main->transform().parent(), &menuRegistry->transform());
  EXPECT_TRUE(Shown(main));
  ui->SwitchMenu("MainMenu", true);
  EXPECT_EQ(Builds()["MainMenu"], 1) << "a loaded menu is reused";
}

TEST_F(UIManagerTest, LoadingStaysOverTheScreenUntilASceneRegistrySwitches) {
  engine::SceneManager::LoadNow(1);
  ui->SwitchMenu("MainMenu", true);
  // Loading belongs to UIManager's own list, so even with true it covers MainMenu without hiding
  // it; the later switch to HUD, a scene registry's menu, is what takes it down.
  ui->SwitchMenu("Loading", true);
  GameObject* loading = Menu(ui->allMenus, "Loading");
  EXPECT_EQ(loading->transform().parent(), &ui->transform());
  EXPECT_TRUE(Shown(loading));
  EXPECT_TRUE(ui->GetActiveMenu("MainMenu")) << "a persistent menu hides nothing";

  engine::SceneManager::LoadNow(2);
  EXPECT_TRUE(Shown(loading)) << "it survives the scene change";
  ui->SwitchMenu("HUD", true);
  EXPECT_FALSE(Shown(loading));
  EXPECT_TRUE(ui->GetActiveMenu("HUD"));
}

TEST_F(UIManagerTest, SwitchingHidesEveryOtherFullMenuOnlyWhenAsked) {
  engine::SceneManager::LoadNow(1);
  ui->SwitchMenu("MainMenu", true);
  // With false, Levels opens beside MainMenu; the later switch with true hides it again.
  ui->SwitchMenu("Levels", false);
  EXPECT_TRUE(ui->GetActiveMenu("MainMenu"));
  EXPECT_TRUE(ui->GetActiveMenu("Levels"));
  ui->SwitchMenu("MainMenu", true);
  EXPECT_FALSE(ui->GetActiveMenu("Levels"));
  EXPECT_TRUE(ui->GetActiveMenu("MainMenu"));
}

TEST_F(UIManagerTest, OneSubMenuAtATimeAndSpecialMenusAreLeftAlone) {
  engine::SceneManager::LoadNow(2);
  ui->SwitchMenu("HUD", true);
  ui->SpecialMenus("Shop");
  ui->SubMenu("PauseMenu");
  ui->SubMenu("AttackBuyMenu");
  EXPECT_FALSE(Shown(Menu(playRegistry->subMenus, "PauseMenu")));
  EXPECT_TRUE(Shown(Menu(playRegistry->subMenus, "AttackBuyMenu")));
  // The one-at-a-time rule reaches across registries: this sub-menu is UIManager's own, yet it
  // hides the play scene's.
  ui->SubMenu("NoMoreAds");  // a persistent sub-menu
  EXPECT_FALSE(Shown(Menu(playRegistry->subMenus, "AttackBuyMenu")));
  EXPECT_TRUE(Shown(Menu(ui->subMenus, "NoMoreAds")));
  ui->SwitchMenu("HUD", true);
  EXPECT_TRUE(Shown(Menu(ui->specialMenus, "Shop"))) << "no other operation hides a special menu";

  // Special menus pile up instead of replacing each other, and one CloseSpecialMenu hides them
  // all.
  ui->SpecialMenus("Exit");
  EXPECT_TRUE(Shown(Menu(ui->specialMenus, "Shop")));
  ui->CloseSubMenu();
  EXPECT_FALSE(Shown(Menu(ui->subMenus, "NoMoreAds")));
  ui->CloseSpecialMenu();
  EXPECT_FALSE(Shown(Menu(ui->specialMenus, "Shop")));
  EXPECT_FALSE(Shown(Menu(ui->specialMenus, "Exit")));
}

TEST_F(UIManagerTest, ADestroyedMenuIsLoadedAgainAsANewObject) {
  engine::SceneManager::LoadNow(1);
  ui->SubMenu("Popup");
  engine::Ref<GameObject> first(Menu(menuRegistry->subMenus, "Popup"));
  ASSERT_TRUE(first);
  // Destroys at once, so the entry is already empty when SubMenu next looks at it.
  engine::DestroyImmediate(first.get());
  EXPECT_FALSE(first);
  ui->SubMenu("Popup");
  GameObject* second = Menu(menuRegistry->subMenus, "Popup");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name(), "Popup");
  EXPECT_TRUE(Shown(second));
  EXPECT_EQ(Builds()["Popup"], 2);
}

TEST_F(UIManagerTest, TheMenuSceneRegistryWinsExceptForCloseMenu) {
  engine::SceneManager::LoadNow(1);
  // Keep the play registry as if both scenes were loaded.
  GameObject* playCanvas = GameObject::Create("GameplayCanvas");
  // Nothing here hands the registry to ui; adding the component is enough to connect it, as the
  // assertion below confirms.
  playRegistry = playCanvas->AddComponent<GameplayUIManager>();
  playRegistry->allMenus = {{"Shared", {}}};
  playRegistry->subMenus = {{"SharedSub", {}}};
  ASSERT_TRUE(ui->gameplayUIManager);

  ui->SwitchMenu("Shared", true);
  EXPECT_TRUE(Shown(Menu(menuRegistry->allMenus, "Shared")));
  // Null shows that the lookup stopped at the menu scene's registry and did not load the prefab
  // for the others.
  EXPECT_EQ(Menu(playRegistry->allMenus, "Shared"), nullptr);
  EXPECT_EQ(Menu(ui->allMenus, "Shared"), nullptr);
  ui->SubMenu("SharedSub");
  EXPECT_TRUE(Shown(Menu(menuRegistry->subMenus, "SharedSub")));
  EXPECT_EQ(Menu(playRegistry->subMenus, "SharedSub"), nullptr);

  // CloseMenu asks the play registry first: it knows the name, so the menu scene's stays shown.
  ui->CloseMenu("Shared");
  // The play registry's entry has no object to hide, and the search does not go on to the menu
  // registry.
  EXPECT_TRUE(Shown(Menu(menuRegistry->allMenus, "Shared")));
  EXPECT_TRUE(ui->GetActiveMenu("Shared"));
}

TEST_F(UIManagerTest, GetActiveSubMenuAnswersFromThePlaySceneOnly) {
  engine::SceneManager::LoadNow(1);
  ui->SubMenu("Popup");
  // Popup is open, but it belongs to the menu registry, which this lookup does not consult.
  EXPECT_EQ(ui->GetActiveSubMenu("Popup"), nullptr);

  engine::SceneManager::LoadNow(2);
  ui->SwitchMenu("HUD", true);
  EXPECT_EQ(ui->GetActiveSubMenu("AttackBuyMenu"), nullptr) << "never loaded";
  ui->SubMenu("AttackBuyMenu");
  GameObject* shop = Menu(playRegistry->subMenus, "AttackBuyMenu");
  ui->CloseSubMenu();
  // A non-null answer means only that the sub-menu has been loaded; a caller must check separately
  // whether it is visible.
  EXPECT_EQ(ui->GetActiveSubMenu("AttackBuyMenu"), shop) << "hidden, still returned";
}

TEST_F(UIManagerTest, UnknownNamesAndUnloadedScenesChangeNothing) {
  engine::SceneManager::LoadNow(1);
  ui->SwitchMenu("MainMenu", true);
  // Names are matched by case, so "mainmenu" does not find MainMenu.
  for (const char* name : {"NoSuchMenu", "mainmenu", ""}) {
    ui->SwitchMenu(name, true);
    ui->SubMenu(name);
    ui->SpecialMenus(name);
    ui->CloseMenu(name);
    EXPECT_FALSE(ui->GetActiveMenu(name));
  }
  EXPECT_TRUE(ui->GetActiveMenu("MainMenu"));

  engine::SceneManager::LoadNow(2);  // the menu registry is gone with its scene
  EXPECT_FALSE(ui->menuUIManager);
  // These names were listed only in the registry that went with scene 1, so both calls do nothing.
  ui->SubMenu("Popup");
  ui->SwitchMenu("MainMenu", true);
  EXPECT_FALSE(ui->GetActiveMenu("MainMenu"));
}

TEST_F(UIManagerTest, TheMenuRegistryHidesItsSceneMenusWhenCreated) {
  // Registering index 1 again replaces the scene from SetUp. The placed menu is never hidden in
  // this builder, so finding it hidden after the load is the registry's doing.
  engine::SceneManager::Register(1, "Plugins", [this] {
    GameObject* canvas = GameObject::Create("MenuCanvas");
    GameObject* placed = GameObject::Create("MainMenu");
    placed->transform().SetParent(&canvas->transform(), false);
    menuRegistry = canvas->AddComponent<MenuUIManager>();
    menuRegistry->allMenus = {{"MainMenu", placed}};
  });
  engine::SceneManager::LoadNow(1);
  EXPECT_EQ(ui->menuUIManager.get(), menuRegistry);
  EXPECT_FALSE(ui->GetActiveMenu("MainMenu"));
  ui->SwitchMenu("MainMenu", true);
  EXPECT_TRUE(ui->GetActiveMenu("MainMenu"));
  EXPECT_EQ(Builds().count("MainMenu"), 0u) << "a menu placed in the scene is never loaded";
}

}  // namespace
}  // namespace game
