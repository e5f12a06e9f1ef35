// What one tutorial level teaches: the HUD buttons it switches on, each with the speech
// bubble's text and placement for it. Scene data on the hub (EventHandler::tutorialBtn, one
// group per tutorial level 0..2); read, never written, by the code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace game {

struct ButtonData {
  engine::Ref<engine::GameObject> objectBtn;  // the taught HUD button
  std::string objectText;                     // the bubble's text for it
  engine::Vector2 textPopupPosition{0.0f};    // canvas units: the bubble's anchored position
  bool isFlipPopup = false;                   // mirror the bubble horizontally
};

struct TutorialButtonGroup {
  std::vector<ButtonData> objectArr;
};

}  // namespace game
