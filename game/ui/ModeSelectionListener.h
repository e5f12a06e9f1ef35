// The mode screen, on the root of "ModeSelection": each mode button sets the session's game
// mode and episode and opens "Levels". Its buttons pass their own object name to BtnOnClick.
#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace game {

class ModeSelectionListener : public engine::Component {
 public:
  static inline engine::Ref<ModeSelectionListener> Instance;

  engine::Ref<engine::GameObject> massacreModeLockImage;
  engine::Ref<engine::GameObject> KillModeLockImage;

  void Awake() override;
  void OnEnable() override;

  void BtnOnClick(std::string_view name);
  void UnlockMassacreMode();
  void CheckModeStatus();
};

}  // namespace game
