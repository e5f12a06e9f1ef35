// The input state the game reads: touches with phases, the primary pointer, the pointer axes
// "Mouse X"/"Mouse Y" and named keys. An input source (desktop devices, the scenario console,
// the autopilot) writes the next frame's state in the frame loop's input stage; everything
// else only reads. Screen positions are pixels with the origin at the bottom left, y up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);  // the runner sets it (window size or the headless default)
};

// One source of input; the active one fills the state every frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(struct InputFrame& frame) = 0;
};

// What a source writes each frame.
struct InputFrame {
  std::vector<Touch> touches;
  bool pointerDown = false;      // primary pointer (mouse button 0 or the first touch)
  Vector2 pointerPosition{0.0f};
  Vector2 pointerDelta{0.0f};    // pixels this frame
  std::vector<std::string> keysHeld;
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // a Began touch at the origin when out of range
  static const std::vector<Touch>& touches();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  // "Mouse X" / "Mouse Y": the primary pointer's movement this frame, in pixels × 0.1 (a
  // common engine's mouse-delta scale); "Horizontal" / "Vertical": keyboard axes. 0 otherwise.
  static float GetAxis(std::string_view name);
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);

  // Sources: the last one pushed is active. Not owned.
  static void PushSource(InputSource* s);
  static void RemoveSource(InputSource* s);
  static InputSource* activeSource();

  // Installs the input stage into the engine (idempotent).
  static void Install();
  // Applies a frame directly (tests; the input stage calls it with the active source's frame).
  static void Apply(const InputFrame& f);
  static void Reset();
};

}  // namespace engine
