// The action behind an in-game pop-up button, chosen by the name of the object it sits on:
// home, free skip, next level, skip for coins, fuel for coins, or closing the pop-ups.
// Created by OnClickHandlerScript unless the scene assigns one; runs on a button press.
#pragma once

#include "engine/core/engine.h"

namespace game {

class SubMenusListener : public engine::Component {
 public:
  static constexpr int kSkipPrice = 500;  // coins

  void OnClick();

  // The next level of the episode (no charge), then the menu scene.
  static void NextLevel();
  static void SkipForCoins();
  static void BuyFuel(int price);
};

}  // namespace game
