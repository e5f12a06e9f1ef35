// The top bar of a screen (`TopBarHandle`, top_bar.cpp): a title, the coin total, the sound and
// music switches and the settings pop-up; each screen adds its own button at the right end.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/TopBarHandle.h"

namespace content {

struct TopBar {
  engine::GameObject* bar = nullptr;
  game::TopBarHandle* handle = nullptr;
  engine::Text* coins = nullptr;
  engine::RectTransform* coinIcon = nullptr;  // where flying coins land
};

// Across the top of `root` (a 1280 x 720 canvas); the settings pop-up is a child of `root`.
TopBar AddTopBar(engine::GameObject* root, const std::string& title);
// Puts the settings pop-up over everything the screen added after the bar.
void RaiseSettingsPopUp(const TopBar& bar);
// The place at the bar's right end for the screen's own button.
constexpr float kTopBarEndX = 570;

}  // namespace content
