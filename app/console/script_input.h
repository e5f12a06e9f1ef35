// The console's input source: holds the joystick where `stick` left it and plays touches
// (`tap`, `drag`) frame by frame. Screen pixels, origin bottom left.
#pragma once

#include <deque>
#include <optional>

#include "engine/input/input.h"

namespace app {

class ScriptInput final : public engine::InputSource {
 public:
  void Poll(engine::InputFrame& frame) override;

  void SetStick(float x, float y) { stick_ = {x, y}; }
  engine::Vector2 stick() const { return stick_; }
  // A press and a release on the next two frames.
  void Tap(engine::Vector2 at);
  // Pressed at `from`, moved evenly to `to` over `frames` frames, released on the one after.
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames);
  bool busy() const { return !queue_.empty(); }
  int queuedFrames() const { return static_cast<int>(queue_.size()); }

 private:
  struct Step {
    bool down;
    engine::Vector2 pos;
  };
  engine::Vector2 stick_{0.0f};
  std::deque<Step> queue_;
  bool wasDown_ = false;
  engine::Vector2 lastPos_{0.0f};
};

}  // namespace app
