/*
 * Turns scripted taps and drags into pointer and touch input. Tap and Drag only fill the queue;
 * Poll sets the stick, takes one step per call and derives delta and phase from the step before.
 */
#include "app/console/script_input.h"

#include "engine/ui/joystick.h"

namespace app {

void ScriptInput::Tap(engine::Vector2 at) {
  queue_.push_back({true, at});
  queue_.push_back({false, at});
}

void ScriptInput::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
  frames = frames < 1 ? 1 : frames;
  // Both ends are included: 4 frames queue presses at t = 0, 0.25, 0.5, 0.75 and 1.
  for (int i = 0; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    queue_.push_back({true, from + (to - from) * t});
  }
  queue_.push_back({false, to});
}

void ScriptInput::Poll(engine::InputFrame& f) {
  if (auto* j = engine::Joystick::Main()) j->SetInputUnlessCovered(stick_.x, stick_.y);
  if (queue_.empty()) {
    f.pointerPosition = lastPos_;
    wasDown_ = false;
    return;
  }
  Step s = queue_.front();
  queue_.pop_front();
  f.pointerDown = s.down;
  f.pointerPosition = s.pos;
  f.pointerDelta = wasDown_ ? s.pos - lastPos_ : engine::Vector2(0.0f);
  engine::Touch t;
  t.fingerId = 0;
  t.position = s.pos;
  t.deltaPosition = f.pointerDelta;
  if (!wasDown_) t.phase = engine::TouchPhase::Began;
  else if (!s.down) t.phase = engine::TouchPhase::Ended;
  else t.phase = f.pointerDelta == engine::Vector2(0.0f) ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved;
  // The release step still needs its touch, or the Ended phase would get lost.
  if (s.down || wasDown_) f.touches.push_back(t);
  wasDown_ = s.down;
  lastPos_ = s.pos;
}

}  // namespace app
