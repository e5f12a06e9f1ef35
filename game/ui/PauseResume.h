// Blocks and frees the HUD's run, pause and camera buttons and keeps the session's pause flag.
// On the level's manager object ("Manager"); the pause menu blocks, the pause menu and the
// result screens free. The buttons are scene references; one without a canvas group is skipped.
#pragma once

#include "engine/core/engine.h"

namespace game {

class PauseResume : public engine::Component {
 public:
  engine::Ref<engine::GameObject> btn_run;
  engine::Ref<engine::GameObject> btn_pause;
  engine::Ref<engine::GameObject> btn_Camera;

  void pauseGame();
  void resumeGame();

  // The pause component on `manager`, or nullptr.
  static PauseResume* On(const engine::Ref<engine::GameObject>& manager);

 private:
  void SetButtonsLive(bool live);
};

}  // namespace game
