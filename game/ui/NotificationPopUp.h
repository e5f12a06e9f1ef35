// The one-line notification, on the root of the special menu "NotificationPopUp". Each time it is
// shown it takes the game manager's popUpTxt and closes the special menus timeToClose seconds of
// game time later (so it stands nearly still while the attack shop slows time). No queue.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class NotificationPopUp : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> messageText;
  float timeToClose = 1.0f;  // seconds of game time

  void OnEnable() override;
  void ClosePopUp();

 private:
  engine::Coroutine CloseLater();
};

}  // namespace game
