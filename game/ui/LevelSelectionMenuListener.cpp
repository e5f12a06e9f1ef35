/*
 * Redraws the level grid from the profile's unlocked counts and turns a button press into the
 * session's level. On each show the listener binds its buttons once, reads the current episode's
 * count, restyles the buttons below it and turns to the page of the furthest one. While
 * isUnlockedCall is still false, the show ends by raising the count of each episode, saving, and
 * switching to "Levels" through UIManager. Paging works on page_ alone and leaves the buttons
 * untouched.
 */
#include "game/ui/LevelSelectionMenuListener.h"

#include <algorithm>
#include <string>

#include "engine/core/resources.h"
#include "engine/services/analytics.h"
#include "engine/ui/graphic.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/ui/MenuUIManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// Null when the button has no child of that name. SetShown and SetStatus then skip that part, so a
// button without all its marks still works.
engine::GameObject* Child(engine::Button& button, const char* name) {
  engine::Transform* t = button.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

void SetShown(engine::Button& button, const char* child, bool shown) {
  if (engine::GameObject* go = Child(button, child)) go->SetActive(shown);
}

void SetStatus(engine::Button& button, const char* text, engine::Color color) {
  engine::GameObject* go = Child(button, "Status");
  if (auto* label = go ? go->GetComponent<engine::Text>() : nullptr) {
    label->text = text;
    label->color = color;
  }
}

// The stored count may be anything a hand-edited profile holds; the grid has 0 to 24 levels.
int UnlockedCount(int episode) {
  // Episodes count from 1 and the array from 0, so episode 2 reads element 1. The range test has
  // to come before the index.
  if (episode < 1 || episode > UserPrefs::kEpisodeCount) return 0;
  return std::clamp(UserPrefs::unlockLevelsArrays[episode - 1], 0, UserPrefs::kLevelCount);
}

}  // namespace

void LevelSelectionMenuListener::Awake() { Instance = engine::Ref<LevelSelectionMenuListener>(this); }

void LevelSelectionMenuListener::OnEnable() {
  BindButtons();
  const int unlocked = UnlockedCount(UserPrefs::currentEpisode);
  RefreshGrid(unlocked);
  // The count less one is the index of the furthest unlocked level: 10 unlocked gives index 9 and
  // page 3.
  ShowPage(PageOf(unlocked - 1));
  if (!isUnlockedCall) OpenAllLevels();
}

void LevelSelectionMenuListener::TurnPage(int step) {
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  // Clamping keeps a step past either end on the page shown: from page 7, a step of 1 gives 8 and
  // comes back as 7.
  ShowPage(std::clamp(page_ + step, 0, static_cast<int>(levelContainterPositions.size()) - 1));
}

// The page indexes the position array unchecked, so callers must pass 0 to 7. PageOf yields only
// those values and TurnPage clamps to them.
void LevelSelectionMenuListener::ShowPage(int page) {
  page_ = page;
  if (levelsContainer) levelsContainer->anchoredPosition = levelContainterPositions[page];
  if (previousPageButton) previousPageButton->SetActive(page > 0);
  if (nextPageButton) nextPageButton->SetActive(page < static_cast<int>(levelContainterPositions.size()) - 1);
}

// Index -1, from a count of 0, gives the first page. Index 20 gives 6, and 21 to 23 give the last
// page, 7.
int LevelSelectionMenuListener::PageOf(int a) {
  if (a > 23) return 0;
  if (a >= 21) return 7;
  return a < 0 ? 0 : a / 3;
}

void LevelSelectionMenuListener::BindButtons() {
  // OnEnable calls this on each show. Without the flag a second show would add a second handler,
  // and one press would act twice.
  if (buttonsBound_) return;
  buttonsBound_ = true;
  engine::Ref<LevelSelectionMenuListener> self(this);
  for (int j = 0; j < static_cast<int>(levelButtons.size()); ++j) {
    engine::Button* button = levelButtons[j].get();
    if (!button) continue;
    button->onClick.Add(this, [self, j] {
      if (self) self->onLevelBtnClick(j);
    });
    engine::GameObject* index = Child(*button, "index");
    if (auto* label = index ? index->GetComponent<engine::Text>() : nullptr) label->text = std::to_string(j + 1);
  }
}

void LevelSelectionMenuListener::RefreshGrid(int unlocked) {
  for (int j = 0; j < static_cast<int>(levelButtons.size()); ++j) {
    engine::Button* button = levelButtons[j].get();
    // With 5 unlocked, buttons 0 to 3 read "COMPLETED" and button 4 reads "PLAY", making
    // clickableLevel 5. Buttons from 5 on are left as they are.
    if (!button || j > unlocked - 1) continue;
    const bool furthest = j == unlocked - 1;
    if (furthest) clickableLevel = j + 1;
    button->interactable = true;
    SetShown(*button, "Locked", false);
    SetShown(*button, "Selected", furthest);
    SetStatus(*button, furthest ? "PLAY" : "COMPLETED", furthest ? engine::Color::Black() : engine::Color::White());
  }
}

void LevelSelectionMenuListener::OpenAllLevels() {
  // Set before the menu switch below, so that an OnEnable caused by the switch does not enter this
  // step again.
  isUnlockedCall = true;
  const int count = static_cast<int>(levelButtons.size());
  for (auto& unlocked : UserPrefs::unlockLevelsArrays) unlocked = count;
  UserPrefs::Save();
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return;
  if (MenuUIManager* registry = ui->menuUIManager.get()) registry->HideAll();
  ui->SwitchMenu("Levels", true);
}

void LevelSelectionMenuListener::onLevelBtnClick(int j) {
  GameManager* gm = GameManager::Instance();
  gm->SetSoundState(SoundState::BUTTONCLICKSOUND);
  UserPrefs::currentLevel = j;
  gm->SetMissionType();
  // The index counts from 0: with 5 unlocked, 0 to 4 go on, while 5 stops here with no event and
  // no menu change.
  if (j >= UnlockedCount(UserPrefs::currentEpisode)) return;
  engine::Analytics::NewDesignEvent("Levels:EP" + std::to_string(UserPrefs::currentEpisode) + ":Lvl#" +
                                    std::to_string(j + 1));
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("PlayerSelectionMenu", true);
}

void LevelSelectionMenuListener::onBackBtnClick() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("ModeSelection", true);
}

void LevelSelectionMenuListener::onStoreBtnClick() {
  engine::Analytics::NewDesignEvent("Levels:CoinsStore");
  // The steps after this one use no member of this listener, so they do not depend on whether the
  // destroyed object carries it.
  if (engine::GameObject* tagged = engine::GameObject::FindWithTag("LevelSelectionMenu")) engine::Destroy(tagged);
  engine::Resources::UnloadUnusedAssets();
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("Shop");
}

}  // namespace game
