// The level screen, on the root of "Levels": a grid of the current episode's 24 levels in a
// paged container. The first time a screen object is shown it opens every level of every
// episode; choosing a level sets the session and opens "PlayerSelectionMenu".
#pragma once

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace game {

class LevelSelectionMenuListener : public engine::Component {
 public:
  static inline engine::Ref<LevelSelectionMenuListener> Instance;

  // Button j is level j; each has the children "index" (text), "Locked", "Selected" (images)
  // and "Status" (text).
  std::vector<engine::Ref<engine::Button>> levelButtons;
  engine::Ref<engine::RectTransform> levelsContainer;
  std::array<engine::Vector2, 8> levelContainterPositions{};  // one per page of three levels

  // The arrows that turn the container's pages; each is hidden on the page where it would lead
  // nowhere.
  engine::Ref<engine::GameObject> previousPageButton, nextPageButton;

  bool isUnlockedCall = false;  // the open-all step ran for this screen object
  int clickableLevel = 0;       // 1-based number of the level marked "PLAY"

  void Awake() override;
  void OnEnable() override;

  void onLevelBtnClick(int j);
  void onBackBtnClick();
  void onStoreBtnClick();
  // Shows the page `step` pages on from the one shown, within the first and the last.
  void TurnPage(int step);

  // Container page of the furthest unlocked level index a.
  static int PageOf(int a);

 private:
  void BindButtons();
  void RefreshGrid(int unlocked);
  void OpenAllLevels();
  void ShowPage(int page);
  bool buttonsBound_ = false;
  int page_ = 0;
};

}  // namespace game
