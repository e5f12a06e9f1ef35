// DeviceInput: keyboard, mouse and one gamepad as the game's input source. The desktop feeds
// it device events by key name and in screen pixels (bottom-left origin); the input stage
// polls it once a frame. Keys and the gamepad's left stick drive the on-screen joystick,
// bound keys press HUD buttons by object name, and the left mouse button is the primary
// touch. No window library here, so the mapping is tested headless.
#pragma once

#include <array>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

// A key that presses a HUD button: the first shown, clickable button among `buttons`.
struct ButtonBinding {
  std::string_view key;  // lower-case key name: "space", "left shift", "escape", "pad a"
  std::array<std::string_view, 4> buttons;
};
// A key that pushes the joystick.
struct StickBinding {
  std::string_view key;
  float x, y;
  std::string_view axisKey;  // also held for the input's Horizontal/Vertical axes
};

std::span<const ButtonBinding> ButtonBindings();
std::span<const StickBinding> StickBindings();

// Window coordinates (top-left origin, window units) to screen pixels (bottom-left origin,
// drawable pixels — they differ on high-density displays).
Vector2 WindowToScreen(float x, float y, int windowW, int windowH, int drawableW, int drawableH);

class DeviceInput final : public InputSource {
 public:
  static constexpr float kStickDeadZone = 0.2f;

  void KeyDown(std::string_view key);  // key repeats are not events
  void KeyUp(std::string_view key);
  void MouseDown(Vector2 screen);
  void MouseUp(Vector2 screen);
  void MouseMove(Vector2 screen);
  void PadStick(float x, float y);  // left stick, -1..1, y up
  void ReleaseAll();                // focus lost: let go of every key, the mouse and the stick

  void Poll(InputFrame& frame) override;

 private:
  struct PointerEvent {
    enum Kind { Move, Down, Up } kind;
    Vector2 pos;
  };
  void PollPointer(InputFrame& frame);
  void PollKeys(InputFrame& frame);
  void DriveJoystick();
  void PressButtons();

  std::vector<std::string> held_;
  std::vector<std::string> tapped_;      // pressed since the last poll (reported even if released)
  std::vector<size_t> pendingPresses_;   // ButtonBindings() indices, in key order
  std::deque<PointerEvent> pointer_;
  bool reportedDown_ = false;
  Vector2 pos_{0.0f};
  Vector2 lastPolledPos_{0.0f};
  Vector2 stick_{0.0f};
  bool drivingJoystick_ = false;
};

}  // namespace engine
