// The texture-unlock pop-up, on the sub-menu "MassacreModePopup". Both buttons destroy the
// pop-up's object, so the next request loads a fresh copy.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class MassacreModePopup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> UNLOCK_TEXTURE_TEXT;  // the explanation
  engine::Ref<engine::Text> headingTxt;

  void Start() override;
  void ButtonOk();
  void OnWatchVideoMassacreModeButtonClick();
};

}  // namespace game
