// The hub's tutorial of career levels 0 to 2: which HUD buttons each level switches on, the
// speech bubble placed beside the taught button, the drop pointer on it and the hand pointers.
#include <algorithm>

#include "engine/core/log.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/AttackSpawnManager.h"
#include "game/hunting/EventHandler.h"

namespace game {
namespace {

// An unset reference is skipped, so the tutorial still runs on a HUD that lacks some of these
// widgets.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

void SpawnPickups() {
  if (AttackSpawnManager* spawner = AttackSpawnManager::Instance.get()) spawner->SpawnAttack();
}

}  // namespace

// Both indices are checked here, so callers pass a level and step as they are and take null to
// mean no such lesson. The pointer aims into tutorialBtn and holds only while that vector is
// unchanged.
const ButtonData* EventHandler::TutorialButton(int num, int step) const {
  if (num < 0 || num >= static_cast<int>(tutorialBtn.size())) return nullptr;
  const auto& arr = tutorialBtn[static_cast<size_t>(num)].objectArr;
  if (step < 0 || step >= static_cast<int>(arr.size())) return nullptr;
  return &arr[static_cast<size_t>(step)];
}

// Once the tutorial is finished, each group is switched on whatever the mode; before that, only
// career goes further. There tutorialLevel decides: at 0, level 1 still gets its lesson; at 1,
// level 1 counts as passed and just gets its buttons.
void EventHandler::DisbaleAfter2Sec() {
  if (UserPrefs::isTutorialFinished) {
    for (int g = 0; g < static_cast<int>(tutorialBtn.size()); ++g) SetGroupButtons(g, -1);
    return;
  }
  if (Variables::_gameMode != GameMode::CAREER) return;
  // A level past the tutorial's own has no lesson: reached by skipping a lost last tutorial
  // level, it would otherwise be played without the run, attack and grow buttons.
  if (UserPrefs::tutorialLevel < UserPrefs::currentLevel && UserPrefs::currentLevel <= UserPrefs::kLastTutorialLevel)
    ShowTutorial();
  else
    EnableCustomeButtons();
}

void EventHandler::EnableCustomeButtons() {
  // The size is cast before the subtraction, so an empty list gives -1 and the loop does nothing;
  // unsigned 0 - 1 would wrap. With three groups, level 5 is cut to 2.
  const int last = std::min(UserPrefs::currentLevel, static_cast<int>(tutorialBtn.size()) - 1);
  for (int g = 0; g <= last; ++g) SetGroupButtons(g, -1);
}

// Switches on the buttons of group `num` up to index `upToStep` (all of them for -1).
void EventHandler::SetGroupButtons(int num, int upToStep) {
  if (num < 0 || num >= static_cast<int>(tutorialBtn.size())) return;
  const auto& arr = tutorialBtn[static_cast<size_t>(num)].objectArr;
  for (int i = 0; i < static_cast<int>(arr.size()) && (upToStep < 0 || i <= upToStep); ++i)
    Show(arr[static_cast<size_t>(i)].objectBtn, true);
}

void EventHandler::ShowTutorial() {
  engine::Log::Info("Showing Tutorial");
  const int level = UserPrefs::currentLevel;
  // Levels 1 and 2 have two steps split by the count: 2 left shows step 0, 1 left shows step 1.
  // Pickups are spawned for the step whose kill falls to the special attack, step 1 on level 1 and
  // step 0 on level 2; CountTutorialKill ignores jaw kills at those counts on a first pass.
  const bool lateStep = level >= 1 && Variables::currentMissionCount < 2;
  switch (level) {
    case 0:
      EnableFirstLevelTutorial();
      Show(runButton, false);
      Show(tutorialBackgroundImage, true);
      break;
    case 1:
      Show(tutorialBackgroundImage, true);
      if (lateStep) {
        SpawnPickups();
        SetTutorialBg(1, 1, false);
      } else {
        SetTutorialBg(1, 0, true);
      }
      break;
    case 2:
      if (lateStep) {
        SetTutorialBg(2, 1, true);
      } else {
        SpawnPickups();
        SetTutorialBg(2, 0, false);
      }
      break;
    default:
      break;
  }
}

void EventHandler::SetTutorialBg(int num, int step, bool withDropPointer) {
  const ButtonData* data = TutorialButton(num, step);
  if (!data) return;
  // Takes back the backdrop that level 1 has just switched on, so it stays up for a first step
  // only.
  if (step > 0) Show(tutorialBackgroundImage, false);
  if (tutorialPopupText) tutorialPopupText->text = data->objectText;
  // For (2, 1), groups 0 and 1 come on whole, then buttons 0 and 1 of group 2.
  for (int g = 0; g < num; ++g) SetGroupButtons(g, -1);
  SetGroupButtons(num, step);
  SetPopUpPosition(*data);
  if (withDropPointer) SetWaterDropPosition(*data);
  Show(TutorialPopup, true);
}

void EventHandler::SetPopUpPosition(const ButtonData& data) {
  // A half turn about y mirrors the bubble. The text gets the same turn, which cancels the
  // mirroring when it is a child of the bubble.
  const engine::Vector3 mirror{0.0f, data.isFlipPopup ? 180.0f : 0.0f, 0.0f};
  if (TutorialPopup) TutorialPopup->transform().setLocalEulerAngles(mirror);
  if (tutorialPopupText) tutorialPopupText->transform().setLocalEulerAngles(mirror);
  engine::RectTransform* bubble = RectOf(TutorialPopup);
  if (engine::RectTransform* button = RectOf(data.objectBtn); bubble && button) {
    // The anchored position is measured from anchors and pivot, so these are taken from the button
    // before textPopupPosition is applied. Without a button the bubble keeps its own.
    bubble->anchorMin = button->anchorMin;
    bubble->anchorMax = button->anchorMax;
    bubble->pivot = button->pivot;
  }
  if (bubble) bubble->anchoredPosition = data.textPopupPosition;
  Show(TutorialPopup, true);
}

void EventHandler::SetWaterDropPosition(const ButtonData& data) {
  engine::RectTransform* drop = waterDropTutorial.get();
  engine::RectTransform* button = RectOf(data.objectBtn);
  if (!drop || !button) return;
  drop->anchorMin = button->anchorMin;
  drop->anchorMax = button->anchorMax;
  drop->pivot = button->pivot;
  drop->anchoredPosition = button->anchoredPosition;
  drop->gameObject().SetActive(true);
}

void EventHandler::PlaceDropPointer(int num, int step) {
  if (const ButtonData* data = TutorialButton(num, step)) SetWaterDropPosition(*data);
}

void EventHandler::EnableFirstLevelTutorial() {
  const ButtonData* data = TutorialButton(0, 0);
  if (!data) return;
  SetPopUpPosition(*data);
  Show(handForOtherTutorial, false);
  Show(handForJoysctickTutorial, true);
  if (tutorialPopupText) tutorialPopupText->text = data->objectText;
  Show(data->objectBtn, true);
  SetWaterDropPosition(*data);
}

// The buttons a lesson switched on stay on, and handForOtherTutorial is left as it is.
void EventHandler::CloseTutorialBg() {
  Show(tutorialBackgroundImage, false);
  if (waterDropTutorial) waterDropTutorial->gameObject().SetActive(false);
  Show(TutorialPopup, false);
  Show(handForJoysctickTutorial, false);
}

void EventHandler::ShowHandForOtherTutorial() { Show(handForOtherTutorial, true); }

}  // namespace game
