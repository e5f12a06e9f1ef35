#include "engine/render/desktop_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"

namespace engine {
namespace {

// The desktop's controls, in one place. The HUD names are the objects' names in the menus.
constexpr ButtonBinding kButtons[] = {
    {"space", {"BiteButton", {}}},
    {"pad a", {"BiteButton", {}}},
    {"left shift", {"RunButton", {}}},
    {"right shift", {"RunButton", {}}},
    {"pad b", {"RunButton", {}}},
    {"f", {"FireAttackButton", {}}},
    {"pad x", {"FireAttackButton", {}}},
    {"g", {"ProjectileAttackButton", {}}},
    {"pad y", {"ProjectileAttackButton", {}}},
    // On the pause menu, which covers the pause button, the same keys resume, and back first
    // closes the promotion panel that pausing brings up over it: without them a keyboard or
    // gamepad player who paused could not get back into the level.
    {"p", {"PauseButton", "btn_Resume"}},
    {"pad start", {"PauseButton", "btn_Resume"}},
    {"escape", {"BackButton", "PauseButton", "btn_CPClose", "btn_Resume"}},
    {"pad back", {"BackButton", "PauseButton", "btn_CPClose", "btn_Resume"}},
};

// Every key for a direction also reports that direction's arrow key, so "w" and "pad dpup" both
// appear as "up" to whoever reads the axes.
constexpr StickBinding kStick[] = {
    {"w", 0, 1, "up"},         {"up", 0, 1, "up"},         {"pad dpup", 0, 1, "up"},
    {"s", 0, -1, "down"},      {"down", 0, -1, "down"},    {"pad dpdown", 0, -1, "down"},
    {"a", -1, 0, "left"},      {"left", -1, 0, "left"},    {"pad dpleft", -1, 0, "left"},
    {"d", 1, 0, "right"},      {"right", 1, 0, "right"},   {"pad dpright", 1, 0, "right"},
};

bool Has(const std::vector<std::string>& v, std::string_view s) { return std::find(v.begin(), v.end(), s) != v.end(); }

void AddOnce(std::vector<std::string>& v, std::string_view s) {
  if (!Has(v, s)) v.emplace_back(s);
}

}  // namespace

std::span<const ButtonBinding> ButtonBindings() { return kButtons; }
std::span<const StickBinding> StickBindings() { return kStick; }

// For a 1280x720 window with 2560x1440 pixels, (100, 50) becomes (200, 1340): scaled by 2, then y
// flipped from the bottom. A window without size scales by 1 rather than dividing by zero.
Vector2 WindowToScreen(float x, float y, int windowW, int windowH, int drawableW, int drawableH) {
  float sx = windowW > 0 ? float(drawableW) / float(windowW) : 1.0f;
  float sy = windowH > 0 ? float(drawableH) / float(windowH) : 1.0f;
  return {x * sx, float(drawableH) - y * sy};
}

// A key already down is ignored, so a repeat neither taps nor presses again.
void DeviceInput::KeyDown(std::string_view key) {
  if (Has(held_, key)) return;
  held_.emplace_back(key);
  AddOnce(tapped_, key);
  for (size_t i = 0; i < std::size(kButtons); ++i)
    if (kButtons[i].key == key) pendingPresses_.push_back(i);
}

void DeviceInput::KeyUp(std::string_view key) { std::erase(held_, key); }

void DeviceInput::MouseDown(Vector2 p) { pointer_.push_back({PointerEvent::Down, p}); }
void DeviceInput::MouseUp(Vector2 p) { pointer_.push_back({PointerEvent::Up, p}); }
void DeviceInput::MouseMove(Vector2 p) { pointer_.push_back({PointerEvent::Move, p}); }

// Non-finite axes count as 0. A push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a corner push of
// (1, 1) is cut to length 1. The dead zone test also keeps a zero length out of the division.
void DeviceInput::PadStick(float x, float y) {
  Vector2 v{std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f};
  float m = std::sqrt(v.x * v.x + v.y * v.y);
  // Rescale past the dead zone so a light push starts from zero rather than jumping to 0.2.
  stick_ = m <= kStickDeadZone ? Vector2(0.0f) : v / m * std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone));
}

// The release is queued at the newest known position so the pointer does not jump; if the button
// was already up, PollPointer sees no change. Taps and presses not yet polled are kept.
void DeviceInput::ReleaseAll() {
  held_.clear();
  stick_ = {0, 0};
  pointer_.push_back({PointerEvent::Up, pointer_.empty() ? pos_ : pointer_.back().pos});
}

void DeviceInput::Poll(InputFrame& frame) {
  PollPointer(frame);
  PollKeys(frame);
  DriveJoystick();
  PressButtons();
}

void DeviceInput::PollPointer(InputFrame& frame) {
  bool wasDown = reportedDown_;
  // At most one change of the button per frame, so a click shorter than a frame still shows
  // as a press on one frame and a release on the next.
  bool changed = false;
  while (!pointer_.empty()) {
    const PointerEvent& e = pointer_.front();
    if (e.kind != PointerEvent::Move) {
      bool down = e.kind == PointerEvent::Down;
      if (down != reportedDown_) {
        // The event stays queued for the next poll. Down, Up, Down within one frame thus spreads
        // over three frames.
        if (changed) break;
        reportedDown_ = down;
        changed = true;
      }
    }
    pos_ = e.pos;
    pointer_.pop_front();
  }
  Vector2 delta = pos_ - lastPolledPos_;
  lastPolledPos_ = pos_;

  frame.pointerDown = reportedDown_;
  frame.pointerPosition = pos_;
  frame.pointerDelta = delta;
  // The frame of the release still carries a touch, so its Ended phase is seen.
  if (reportedDown_ || wasDown) {
    Touch t;
    t.fingerId = 0;
    t.position = pos_;
    t.deltaPosition = delta;
    if (reportedDown_ && !wasDown) t.phase = TouchPhase::Began;
    else if (!reportedDown_) t.phase = TouchPhase::Ended;
    else t.phase = delta == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    frame.touches.push_back(t);
  }
}

// A key tapped and released between polls is reported as held for exactly one frame.
void DeviceInput::PollKeys(InputFrame& frame) {
  std::vector<std::string> keys = held_;
  for (const std::string& k : tapped_) AddOnce(keys, k);
  tapped_.clear();
  for (const StickBinding& b : kStick)
    if (Has(keys, b.key)) AddOnce(keys, b.axisKey);
  frame.keysHeld = std::move(keys);
}

void DeviceInput::DriveJoystick() {
  Vector2 v = stick_;
  // Uses held keys only, not taps. Opposite keys cancel, and keys add to the stick before the
  // clamp.
  for (const StickBinding& b : kStick)
    if (Has(held_, b.key)) v += Vector2(b.x, b.y);
  // Two keys for the same direction (W and Up) push no harder than one.
  v = glm::clamp(v, Vector2(-1.0f), Vector2(1.0f));
  bool active = v != Vector2(0.0f);
  // Only let go once, so a mouse drag on the joystick is not zeroed every frame.
  if (!active && !drivingJoystick_) return;
  if (Joystick* j = Joystick::Main()) j->SetInputUnlessCovered(v.x, v.y);
  drivingJoystick_ = active;
}

void DeviceInput::PressButtons() {
  std::vector<size_t> presses;
  // The list is taken out first, so a key event raised by a press cannot change what is being
  // walked.
  presses.swap(pendingPresses_);
  for (size_t i : presses) {
    // The first reachable button wins: "escape" presses BackButton if it can be reached, otherwise
    // PauseButton.
    for (std::string_view name : kButtons[i].buttons) {
      if (name.empty()) continue;
      if (Button* b = EventSystem::FindReachableButton(name)) {
        b->Press();
        break;
      }
    }
  }
}

}  // namespace engine
