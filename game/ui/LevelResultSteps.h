// Steps the result screens and the pause menu share: the scene indices they load, the
// interstitial moment of their buttons, and the pause component on the manager object.
#pragma once

#include "engine/core/engine.h"

namespace game::result_steps {

constexpr int kMenuScene = 1;  // "Plugins"
constexpr int kPlayScene = 2;  // "GamePlayScene"

void MarkInterstitialMoment();
// resumeGame on the pause component of `manager`, when there is one.
void ResumeHud(const engine::Ref<engine::GameObject>& manager);
// Loads a scene behind the loading menu.
void Load(int sceneIndex);

}  // namespace game::result_steps
