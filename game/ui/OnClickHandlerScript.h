// On each button of the in-game pop-ups: forwards the press to its sub-menu listener. When the
// scene assigns none, a listener is made on the button's own object when it wakes, so the
// button's own name chooses the action.
#pragma once

#include "engine/core/engine.h"
#include "game/ui/SubMenusListener.h"

namespace game {

class OnClickHandlerScript : public engine::Component {
 public:
  engine::Ref<SubMenusListener> sml;

  void Awake() override;
  void OnClick(engine::GameObject* obj);
};

}  // namespace game
