/*
 * Walks the menus as a player does, pressing buttons by name from the first start up to the play
 * scene. A test that needs a stored profile writes PlayerPrefs.txt before Boot, and each later
 * click depends on the screen the click before it opened. Results are read from the shown menus,
 * the printed console state, the logged design events and the saved file. Some tests change the
 * static profile fields directly after Boot to reach states that clicking would not give. The last
 * test sets fields through the console itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/device.h"
#include "engine/ui/graphic.h"
#include "game/core/GameManager.h"
#include "game/core/ProfileFormat.h"
#include "game/ui/LevelSelectionMenuListener.h"
#include "game/ui/PlayerSelectionMenuManager.h"
#include "game/ui/PlayerTextureHandler.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/MenuWorld.h"

namespace game {
namespace {

using testing::MenuWorld;
using Strings = std::vector<std::string>;

// Compares whole strings, so an event has to match in full and not just by its start.
bool Has(const Strings& list, const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

class MenuFlow : public MenuWorld {};

TEST_F(MenuFlow, AFirstStartShowsTheMainMenuAloneWithTheDefaultProfile) {
  Boot();
  EXPECT_EQ(Scene(), "Plugins");
  auto menus = Print("menus");
  // Open screens are kept in three lists: the main menus, the sub menus such as pop-ups, and the
  // special menus such as Exit and Shop. All three are checked, so nothing else may be open at the
  // start.
  EXPECT_EQ(menus["menus"], nlohmann::json::array({"MainMenu"}));
  EXPECT_TRUE(menus["subMenus"].empty());
  EXPECT_TRUE(menus["specialMenus"].empty());
  auto profile = Print("profile");
  EXPECT_EQ(profile["totalCoins"], 500);
  EXPECT_EQ(profile["playerUnlockArray"][0], true);
  // One open level in each of the three episodes.
  EXPECT_EQ(profile["unlockLevelsArrays"], nlohmann::json::array({1, 1, 1}));
  EXPECT_EQ(profile["tutorialLevel"], -1);
  EXPECT_EQ(profile["isSound"], true);
  EXPECT_EQ(profile["isMusic"], true);
  EXPECT_EQ(DesignEvents(), Strings{"GameLaunch:Splash"});
}

TEST_F(MenuFlow, TheFirstPlayStartsTheFirstCareerLevel) {
  Boot();
  ASSERT_TRUE(Click("Play"));
  EXPECT_EQ(Scene(), "GamePlayScene");
  auto profile = Print("profile");
  // Levels count from 0 and episodes from 1, so the very first level is level 0 of episode 1.
  EXPECT_EQ(profile["currentLevel"], 0);
  EXPECT_EQ(profile["currentEpisode"], 1);
  auto session = Print("session");
  EXPECT_EQ(session["_gameMode"], "CAREER");
  EXPECT_EQ(session["currentLevelType"], "HUMAN_KILLING");
  EXPECT_EQ(session["currentMissionCount"], 1);
  // By now the whole profile is on disk, defaults included, and not only the values that changed.
  EXPECT_EQ(ParseProfile(data.Read("PlayerPrefs.txt")).table.size(), 76u);
  EXPECT_EQ(ShownMenus(), Strings{"HUD"}) << "the level start replaces the loading screen with the HUD";
}

TEST_F(MenuFlow, APlayerWhoFinishedTheTutorialWalksTheMenusToAKillRaceLevel) {
  // A stored entry has the form name : value : type, and entries are separated by semicolons. With
  // this flag set, Play leads to the mode screen instead of straight into a level.
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  ASSERT_TRUE(Click("Play"));
  EXPECT_EQ(ShownMenus(), Strings{"ModeSelection"});
  ASSERT_TRUE(Click("Kill Max"));
  EXPECT_EQ(ShownMenus(), Strings{"Levels"});
  // Read back from the file rather than from memory, so this proves the opened levels were saved.
  // Showing the level screen opened all 24 in every episode, not just in the chosen one.
  auto saved = ParseProfile(data.Read("PlayerPrefs.txt")).table;
  for (const char* key : {"unlockLevelsArrays0", "unlockLevelsArrays1", "unlockLevelsArrays2"})
    EXPECT_EQ(std::get<std::int32_t>(*saved.Find(key)), 24) << key;

  ASSERT_TRUE(Click("btn_Level15"));
  EXPECT_EQ(ShownMenus(), Strings{"PlayerSelectionMenu"});
  EXPECT_EQ(Print("session")["currentLevelType"], "ANIMAL_KILLING");
  EXPECT_EQ(Print("session")["currentMissionCount"], 12);
  // The button and the design event count from 1 and the profile from 0, so btn_Level15 is stored
  // as 14 and logged as Lvl#15.
  EXPECT_EQ(Print("profile")["currentLevel"], 14);

  ASSERT_TRUE(Click("btn_Play"));
  EXPECT_EQ(Scene(), "GamePlayScene");
  EXPECT_EQ(DesignEvents(), (Strings{"GameLaunch:Splash", "Levels:EP3:Lvl#15", "PlayerSelection:0"}));
}

TEST_F(MenuFlow, TheLevelScreenOpensEveryLevelOnItsFirstShowing) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  Click("Play");
  Click("btn_PlayMM");
  auto* levels = LevelSelectionMenuListener::Instance.get();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->clickableLevel, 24);
  // With 24 levels open the furthest has index 23, and at three levels to a page 23 / 3 is page 7,
  // the last one.
  EXPECT_EQ(levels->levelsContainer->anchoredPosition, levels->levelContainterPositions[7]);
  for (int j = 0; j < 24; ++j) {
    engine::Button& b = *levels->levelButtons[j];
    auto* status = b.transform().Find("Status")->gameObject().GetComponent<engine::Text>();
    // Only the furthest open level reads PLAY and carries the marker. The ones before it count as
    // completed but can still be chosen.
    EXPECT_EQ(status->text, j == 23 ? "PLAY" : "COMPLETED") << j;
    EXPECT_EQ(b.transform().Find("index")->gameObject().GetComponent<engine::Text>()->text, std::to_string(j + 1));
    EXPECT_EQ(b.transform().Find("Selected")->gameObject().activeSelf(), j == 23) << j;
    EXPECT_TRUE(b.IsClickable()) << j;
  }

  // Back from the character screen: the open-all step does not run again.
  UserPrefs::unlockLevelsArrays[0] = 5;
  Click("btn_Level1");
  Click("BackButton");
  EXPECT_EQ(ShownMenus(), Strings{"Levels"});
  // Had the open-all step run again, this would be back at 24. With 5 open the furthest index is
  // 4, so the list stands on page 4 / 3 = 1.
  EXPECT_EQ(UserPrefs::unlockLevelsArrays[0], 5);
  EXPECT_EQ(levels->clickableLevel, 5);
  EXPECT_EQ(levels->levelsContainer->anchoredPosition, levels->levelContainterPositions[1]);
}

// One page of the grid fits on the screen; the arrows page a touch to every other level.
TEST_F(MenuFlow, ThePageArrowsBringEveryLevelWithinATouch) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  Click("Play");
  // The promotion panel does not show every time, so this click is not asserted.
  Click("btn_CPClose");
  ASSERT_TRUE(Click("btn_PlayMM"));
  auto* levels = LevelSelectionMenuListener::Instance.get();
  ASSERT_NE(levels, nullptr);
  // The button of that name a touch on the screen reaches, or nullptr.
  auto underATouch = [](const std::string& name) -> engine::Button* {
    // Being reachable is not enough: the centre of the button must also lie within the screen. A
    // button on another page of the grid fails that test.
    engine::Button* b = engine::EventSystem::FindReachableButton(name);
    if (!b) return nullptr;
    const engine::Vector2 at = b->GetComponent<engine::RectTransform>()->ScreenRect().center();
    const bool onScreen = at.x >= 0 && at.x <= engine::Screen::width() && at.y >= 0 && at.y <= engine::Screen::height();
    return onScreen ? b : nullptr;
  };
  auto touch = [&](const std::string& name) {
    engine::Button* b = underATouch(name);
    if (b) b->Press();
    // Time runs whether or not a button was found, so the page has settled before the next check.
    Run(0.1f);
    // After the run the pointer is only compared with null, since the press may have closed the
    // screen that owned the button.
    return b != nullptr;
  };
  // Goes through the levels in order, so the result can be compared with an exact list. A level
  // missing from the page and one too many both fail.
  auto reachable = [&] {
    Strings out;
    for (int level = 1; level <= 24; ++level)
      if (underATouch("btn_Level" + std::to_string(level))) out.push_back("btn_Level" + std::to_string(level));
    return out;
  };
  // The screen opens on the page of the furthest level, which holds the last three.
  EXPECT_EQ(reachable(), (Strings{"btn_Level22", "btn_Level23", "btn_Level24"}));
  EXPECT_FALSE(touch("btn_LevelsNext")) << "no page after the last";
  for (int page = 6; page >= 0; --page) {
    ASSERT_TRUE(touch("btn_LevelsPrevious")) << page;
    EXPECT_EQ(levels->levelsContainer->anchoredPosition, levels->levelContainterPositions[page]);
    // Page 6 begins at 3 * 6 + 1 = 19 and page 0 at 1. Together with the starting page that covers
    // all 24 levels.
    const int first = 3 * page + 1;
    EXPECT_EQ(reachable(), (Strings{"btn_Level" + std::to_string(first), "btn_Level" + std::to_string(first + 1),
                                    "btn_Level" + std::to_string(first + 2)}));
  }
  EXPECT_FALSE(touch("btn_LevelsPrevious")) << "no page before the first";
  ASSERT_TRUE(touch("btn_LevelsNext"));
  // One step on from page 0 is page 1 with levels 4 to 6, so Level 4 is in reach; it is stored as
  // 3.
  ASSERT_TRUE(touch("btn_Level4"));
  EXPECT_EQ(ShownMenus(), Strings{"PlayerSelectionMenu"});
  EXPECT_EQ(UserPrefs::currentLevel, 3);
}

TEST_F(MenuFlow, TheLevelScreenTakesAnyStoredLevelCount) {
  // The two ends of the 32-bit range and the values around zero. Whatever is stored, the level
  // screen must open.
  for (const char* count : {"-2147483648", "-1", "0", "2147483647"}) {
    data.Write("PlayerPrefs.txt", std::string("isTutorialFinished : True : System.Boolean ; unlockLevelsArrays0 : ") +
                                      count + " : System.Int32");
    // Every count needs a start of its own, so the world is taken down and set up again by hand
    // within the one test.
    TearDown();
    SetUp();
    testing::TempDataFolder::Restart();
    Boot();
    Click("Play");
    ASSERT_TRUE(Click("btn_PlayMM")) << count;
    EXPECT_EQ(ShownMenus(), Strings{"Levels"}) << count;
  }
}

TEST_F(MenuFlow, PageOfTheFurthestLevel) {
  // The argument is a level index and the page is that index divided by three, rounded down: 5
  // gives 1, 17 gives 5, 23 gives 7. Outside 0 to 23 the answer is page 0, so -1 and 24 do not
  // lead to a page that does not exist.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1}, {17, 5}, {20, 6},
                                       {21, 7}, {23, 7}, {24, 0}};
  for (auto [a, page] : cases) EXPECT_EQ(LevelSelectionMenuListener::PageOf(a), page) << a;
}

TEST_F(MenuFlow, ModeButtonsSetModeAndEpisodeAndMassacreSavesItsFlags) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean ; isMassacreModeUnlock : True : System.Boolean");
  Boot();
  Click("Play");
  ASSERT_TRUE(Click("Massacre Mode"));
  EXPECT_EQ(Print("session")["_gameMode"], "MASSACRE");
  EXPECT_EQ(Print("profile")["currentEpisode"], 2);
  auto saved = ParseProfile(data.Read("PlayerPrefs.txt")).table;
  EXPECT_TRUE(std::get<bool>(*saved.Find("isMassacreModeUnlock")));
  // This flag was not in the file written at the start, so finding it shows that choosing the mode
  // saved it.
  EXPECT_TRUE(std::get<bool>(*saved.Find("isMegaKillModeAvailable")));

  Click("BackButton");  // levels -> modes
  ASSERT_TRUE(Click("btn_PlayMM"));
  EXPECT_EQ(Print("session")["_gameMode"], "CAREER");
  EXPECT_EQ(Print("profile")["currentEpisode"], 1);
  // Two steps back: from the levels to the modes, then from the modes to the main menu.
  Click("BackButton");
  Click("BackButton");
  EXPECT_EQ(ShownMenus(), Strings{"MainMenu"});
}

TEST_F(MenuFlow, TheExitPromptOpensOverTheMainMenuAndCancelKeepsIt) {
  Boot();
  ASSERT_TRUE(Click("BackButton"));
  EXPECT_EQ(Print("menus")["specialMenus"], nlohmann::json::array({"Exit"}));
  // The prompt is a special menu and does not replace the main menu, which stays the only entry
  // here.
  EXPECT_EQ(ShownMenus(), Strings{"MainMenu"});
  ASSERT_TRUE(Click("btn_ExitNo"));
  EXPECT_TRUE(Print("menus")["specialMenus"].empty());
  EXPECT_EQ(ShownMenus(), Strings{"MainMenu"});
  // Checked before the second round, because the last click of the test does request the quit.
  EXPECT_FALSE(engine::Device::quitRequested());
  Click("BackButton");
  Click("btn_ExitYes");
  EXPECT_TRUE(engine::Device::quitRequested());
}

TEST_F(MenuFlow, TheTutorialStartKeepsALaterTutorialLevelAndResetsALockedTexture) {
  data.Write("PlayerPrefs.txt", "tutorialLevel : 0 : System.Int32");
  Boot();
  // These fields are set after Boot, since Boot loads the stored profile. Level 1 lies beyond the
  // stored tutorial level 0 and must survive Play, while texture 4 is locked and must fall back to
  // 0.
  UserPrefs::currentLevel = 1;
  UserPrefs::playerID = 4;
  Click("Play");
  EXPECT_EQ(UserPrefs::currentLevel, 1);
  EXPECT_EQ(UserPrefs::playerID, 0);
  EXPECT_EQ(Constants::currentLevelType, Constants::LevelType::Other_Target);
  EXPECT_EQ(Variables::currentMissionCount, 2);
}

TEST_F(MenuFlow, ALevelOutsideTheTablesIsNeverLoadedAndTheGameStaysOnTheMainMenu) {
  data.Write("PlayerPrefs.txt", "tutorialLevel : 0 : System.Int32 ; totalCoins : 700 : System.Int32");
  Boot();
  UserPrefs::currentLevel = 24;  // where the last level's Next leaves it
  ASSERT_TRUE(Click("Play"));
  // The press itself succeeds, so a second is given for any load to happen before checking that
  // none did.
  Run(1.0f);
  EXPECT_EQ(Scene(), "Plugins");
  EXPECT_EQ(ShownMenus(), Strings{"MainMenu"});
  EXPECT_TRUE(engine::Log::Contains("No level 24 in episode 1"));

  // Every other way into the play scene, from a screen other than the main menu too.
  const std::pair<int, int> outside[] = {{1, -1}, {0, 3}, {4, 0}, {3, 24}};
  for (auto [episode, level] : outside) {
    ASSERT_TRUE(UIManager::Instance);
    // Moves to another screen first; otherwise the main menu would already be showing and the
    // return to it would prove nothing.
    UIManager::Instance->SwitchMenu("ModeSelection", true);
    UserPrefs::currentEpisode = episode;
    UserPrefs::currentLevel = level;
    GameManager::Instance()->LoadLoadingScreen(GameManager::kGamePlaySceneIndex);
    Run(1.0f);
    EXPECT_EQ(Scene(), "Plugins") << episode << ":" << level;
    EXPECT_EQ(ShownMenus(), Strings{"MainMenu"}) << episode << ":" << level;
  }
  // The mode screen opened the promotion panel, which holds the game until it is closed.
  ASSERT_TRUE(Click("btn_CPClose"));
  // The in-level restart reloads the play scene by name, past the loading screen.
  UserPrefs::currentEpisode = 1;
  UserPrefs::currentLevel = 5;
  // A valid level is loaded normally first, with its mission set before the load, so that the
  // reload below starts from a running play scene.
  GameManager::Instance()->SetMissionType();
  GameManager::Instance()->LoadLoadingScreen(GameManager::kGamePlaySceneIndex);
  Run(1.0f);
  ASSERT_EQ(Scene(), "GamePlayScene");
  // The level is changed under the running scene, and only then is the scene loaded by name. The
  // refusal must therefore also happen where the scene starts, not just at the loading screen.
  UserPrefs::currentLevel = 24;
  engine::SceneManager::LoadSceneAsync("GamePlayScene");
  Run(2.0f);
  EXPECT_EQ(Scene(), "Plugins");
  EXPECT_EQ(ShownMenus(), Strings{"MainMenu"});
  // 700 stored and 10 from the chest make 710, so no refused load paid or took any coins.
  EXPECT_EQ(UserPrefs::totalCoins, 710);  // level 5's start-point coin chest paid; nothing else
}

TEST_F(MenuFlow, ALockedTextureOffersThePopupAndPlayFallsBackToTheFirstTexture) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  Click("Play");
  Click("btn_PlayMM");
  Click("btn_Level3");
  auto* model = engine::GameObject::FindWithTag("Player")->GetComponent<PlayerTextureHandler>();
  ASSERT_TRUE(Click("btn_Crocodile2"));
  // The choice is stored even though the texture is locked; only the model keeps wearing texture
  // 0. The stored choice is put right when Play is pressed.
  EXPECT_EQ(UserPrefs::playerID, 2);
  EXPECT_EQ(Print("menus")["subMenus"], nlohmann::json::array({"MassacreModePopup"}));
  EXPECT_EQ(Print("session")["currentButtonClick"], "UNLOCK_TEXTURE");
  auto* heading = engine::GameObject::Find("MassacreModePopup")->transform().Find("Panel/Heading");
  EXPECT_EQ(heading->gameObject().GetComponent<engine::Text>()->text, "Crocodile Unlock");
  EXPECT_EQ(model->wornIndex, 0);

  ASSERT_TRUE(Click("btn_PopupOk"));
  EXPECT_TRUE(Print("menus")["subMenus"].empty());
  // The pop-up goes away for good on OK, so a pointer into it such as heading must not be used
  // after this point. The next locked texture builds a new one.
  EXPECT_EQ(engine::GameObject::Find("MassacreModePopup"), nullptr) << "the pop-up destroyed itself";
  ASSERT_TRUE(Click("btn_Crocodile5"));
  EXPECT_EQ(Print("menus")["subMenus"], nlohmann::json::array({"MassacreModePopup"})) << "a fresh copy";

  Click("btn_PopupOk");
  Click("btn_Play");
  // The last choice was the locked texture 5, and Play replaces it with 0. The design event also
  // reports 0, so it is logged after the change.
  EXPECT_EQ(UserPrefs::playerID, 0);
  EXPECT_EQ(DesignEvents().back(), "PlayerSelection:0");
}

TEST_F(MenuFlow, ChoosingAnUnlockedTextureMakesTheModelBiteInIt) {
  // The number in the key is the index of the texture, so only texture 2 is opened beyond the
  // default profile.
  data.Write("PlayerPrefs.txt",
             "isTutorialFinished : True : System.Boolean ; playerUnlockArray2 : True : System.Boolean");
  Boot();
  Click("Play");
  Click("btn_CPClose");  // the mode screen's promotion panel, where one shows, stops time
  Click("btn_PlayMM");
  Click("btn_Level3");
  engine::GameObject* model = engine::GameObject::FindWithTag("Player");
  auto* animator = model->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Asks the animator anew at each use, because the state changes between the checks.
  auto state = [&] { return animator->GetCurrentAnimatorStateInfo(0); };
  EXPECT_TRUE(state().IsName("Idle"));

  ASSERT_TRUE(Click("btn_Crocodile2"));
  // No time has run since the click, so the bite starts with the press itself.
  EXPECT_TRUE(state().IsName("Bite1"));
  EXPECT_EQ(model->GetComponent<PlayerTextureHandler>()->wornIndex, 2);
  Run(1.0f);
  EXPECT_TRUE(state().IsName("Idle")) << "one bite, then back to idling";

  ASSERT_TRUE(Click("btn_Crocodile4"));
  EXPECT_TRUE(state().IsName("Idle")) << "a locked texture only offers the pop-up";
}

TEST_F(MenuFlow, AWatchedUnlockVideoUnlocksTheChosenTextureAndSavesIt) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  Click("Play");
  Click("Kill Max");
  Click("btn_Level1");
  Click("btn_Crocodile3");
  ASSERT_TRUE(Click("btn_WatchVideo"));
  // The click only notes which reward is due. The texture is unlocked when the reward is handed
  // out, which the next line does by hand.
  EXPECT_EQ(Print("session")["rewardType"], "UNLOCK_TEXTURE");
  PlayerSelectionMenuManager::Instance->TextureUnlockReward();  // as the reward dispatch does
  auto* model = engine::GameObject::FindWithTag("Player")->GetComponent<PlayerTextureHandler>();
  EXPECT_EQ(model->wornIndex, 3);
  EXPECT_TRUE(std::get<bool>(*ParseProfile(data.Read("PlayerPrefs.txt")).table.Find("playerUnlockArray3")));
  auto* selection = engine::GameObject::Find("btn_Crocodile3")->transform().Find("Selection");
  EXPECT_TRUE(selection->gameObject().activeSelf());
  Click("btn_Play");
  // Play keeps the choice this time because the texture is now unlocked; a locked one would have
  // gone back to 0.
  EXPECT_EQ(UserPrefs::playerID, 3);
  EXPECT_EQ(DesignEvents().back(), "PlayerSelection:3");
}

TEST_F(MenuFlow, TheLevelStoreButtonDropsTheBackdropAndOpensTheShop) {
  data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
  Boot();
  Click("Play");
  Click("btn_PlayMM");
  // The backdrop is an object of its own, found by tag, and is separate from the Levels menu. It
  // goes when the shop opens, while the menu stays.
  ASSERT_NE(engine::GameObject::FindWithTag("LevelSelectionMenu"), nullptr);
  ASSERT_TRUE(Click("btn_LevelsStore"));
  EXPECT_EQ(engine::GameObject::FindWithTag("LevelSelectionMenu"), nullptr);
  EXPECT_EQ(Print("menus")["specialMenus"], nlohmann::json::array({"Shop"}));
  EXPECT_TRUE(Has(DesignEvents(), "Levels:CoinsStore"));
  // A slowed clock is set on purpose, so a scale of 1 afterwards shows that closing the shop
  // restores normal speed.
  engine::Time::setTimeScale(0.25f);
  ASSERT_TRUE(Click("btn_ShopBack"));
  EXPECT_TRUE(Print("menus")["specialMenus"].empty());
  EXPECT_EQ(ShownMenus(), Strings{"Levels"});
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Click("btn_LevelsStore")) << "a second press finds no backdrop and still opens the shop";
}

TEST_F(MenuFlow, TheMainMenuStoreButtonsOpenTheShop) {
  Boot();
  ASSERT_TRUE(Click("btn_CoinStore"));
  EXPECT_EQ(Print("menus")["specialMenus"], nlohmann::json::array({"Shop"}));
  EXPECT_TRUE(Has(DesignEvents(), "Store:Open"));
  // The shop is closed in between, so that the second button has to open it itself.
  Click("btn_ShopBack");
  ASSERT_TRUE(Click("Shop"));
  EXPECT_EQ(Print("menus")["specialMenus"], nlohmann::json::array({"Shop"}));
}

TEST_F(MenuFlow, TheVersionLabelShowsTheApplicationVersion) {
  Boot();
  auto* label = engine::GameObject::Find("VersionLabel")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "[ Version " + engine::Device::ApplicationVersion() + " ]");
}

TEST_F(MenuFlow, TheConsoleSetsProfileAndSessionFields) {
  Boot();
  // Set returns an empty string when the value was taken and a message when it was not.
  EXPECT_EQ(engine::Inspector::Set("profile", "totalCoins", "1000"), "");
  EXPECT_EQ(engine::Inspector::Set("profile", "unlockLevelsArrays.2", "7"), "");
  // Elements can be named with dots or with brackets. Here this is row 3, column 1 of the star
  // table, counted from 0.
  EXPECT_EQ(engine::Inspector::Set("profile", "LevelsStars[3][1]", "2"), "");
  EXPECT_EQ(engine::Inspector::Set("profile", "isTutorialFinished", "true"), "");
  EXPECT_EQ(engine::Inspector::Set("session", "_gameMode", "MaxKill"), "");
  EXPECT_EQ(engine::Inspector::Set("session", "timeScale", "0.5"), "");
  auto profile = Print("profile");
  EXPECT_EQ(profile["totalCoins"], 1000);
  EXPECT_EQ(profile["unlockLevelsArrays"][2], 7);
  EXPECT_EQ(profile["LevelsStars"][3][1], 2);
  EXPECT_EQ(Print("session")["_gameMode"], "MaxKill");
  EXPECT_EQ(Print("session")["timeScale"], 0.5);
  auto saved = ParseProfile(data.Read("PlayerPrefs.txt")).table;
  EXPECT_EQ(std::get<std::int32_t>(*saved.Find("totalCoins")), 1000) << "a profile change is saved";

  // One case for each kind of refusal: text for a number, index 3 in a list of three, an unknown
  // field, a table row without its column, and a word that is neither true nor false.
  for (auto [key, value] : {std::pair{"totalCoins", "lots"}, {"unlockLevelsArrays.3", "1"}, {"noSuchField", "1"},
                            {"LevelsStars.1", "1"}, {"isSound", "maybe"}})
    EXPECT_NE(engine::Inspector::Set("profile", key, value), "") << key;
  EXPECT_NE(engine::Inspector::Set("session", "_gameMode", "Speedrun"), "");
  // A refused value leaves the field as it was, here at the 1000 set above.
  EXPECT_EQ(Print("profile")["totalCoins"], 1000);
  // Text that parses as a number is not enough. Values that are not finite, negative ones and
  // those too large, 101 among them, are turned down, and the scale stays at 0.5.
  for (const char* scale : {"nan", "inf", "-inf", "-5", "1e38", "101"})
    EXPECT_NE(engine::Inspector::Set("session", "timeScale", scale), "") << scale;
  EXPECT_EQ(Print("session")["timeScale"], 0.5);
}

}  // namespace
}  // namespace game
