/*
 * Finds the main camera's follow component once at start, then copies the live values into the
 * labels each frame. The button handlers change those same values directly, so the text catches up
 * at the next update.
 */
#include "game/player/CameraSetting.h"

#include <fmt/format.h>

#include "game/player/SmoothFollow.h"

namespace game {

namespace {

SmoothFollow* MainCameraFollow() {
  engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
  return cam ? cam->GetComponent<SmoothFollow>() : nullptr;
}

}  // namespace

void CameraSetting::Start() { follow = MainCameraFollow(); }

void CameraSetting::Update() {
  if (!SettingControls) {
    gameObject().SetActive(false);
    return;
  }
  if (heightText) heightText->text = fmt::format("Height = {}", SmoothFollow::localHeight);
  if (distanceText && follow) distanceText->text = fmt::format("Distance = {}", follow->myDistance);
}

void CameraSetting::Distance(float factor) {
  if (follow) follow->myDistance += factor;
}

// The height is class-wide, so this works even when no follow component was found.
void CameraSetting::Height(float factor) { SmoothFollow::localHeight += factor; }

}  // namespace game
