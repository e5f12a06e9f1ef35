// The character screen's side panel, on its "btn_Play" and "btn_Unlock" buttons: the coin total,
// the lock state of the selected texture and the (inactive) stat bars; what a click does depends
// on the name of its own object.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ui/ReferenceScript.h"

namespace game {

class PlayerSelectionListener : public engine::Component {
 public:
  engine::Ref<engine::GameObject> coinsLabel;      // tagged "lbl_CoinsSelectionMenu"
  engine::Ref<engine::GameObject> attackBarPanel;  // named "AttackBarPanel"
  engine::Ref<engine::GameObject> healthBarPanel;  // named "HealthBarPanel"
  engine::Ref<engine::GameObject> unlockBtn;       // named "btn_Unlock"
  engine::Ref<engine::GameObject> wolfPrice, wolfName, wolfDesc;
  engine::Ref<ReferenceScript> references;
  engine::Ref<engine::CanvasGroup> unlockCG, lockCG;

  void Start() override;
  void BtnOnClick();

 private:
  void FindSceneObjects();
  void ShowLockState(bool unlocked);
  void DisableBars(engine::GameObject* panel, const char* segmentPrefix);
};

}  // namespace game
