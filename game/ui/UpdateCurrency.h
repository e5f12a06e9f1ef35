// A coin label: shows the profile's coin total whenever it is shown, and follows the game
// manager's updateCoins event while shown.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class UpdateCurrency : public engine::Component {
 public:
  engine::Ref<engine::Text> text;  // its own text when not set

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
};

}  // namespace game
