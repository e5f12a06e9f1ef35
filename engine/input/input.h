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

// Sees what the input sources do to the game: each frame a source wrote, and the joystick
// values and button presses a source made itself (while it polls, or inside a SourceScope).
// What the game does in answer to a press is its own, and not reported. The replay recorder
// is one.
class GameObject;
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void Polled(const InputFrame& frame) = 0;
  virtual void Stick(Vector2 value) = 0;
  virtual void Pressed(const GameObject& button) = 0;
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

  static void SetObserver(InputObserver* o);  // not owned; nullptr: none
  // An input source acting outside its poll (the console's `click` between frames).
  struct SourceScope {
    SourceScope();
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;
  };
  // Called by the joystick and buttons when they are set or pressed.
  static void NoteStick(Vector2 value);
  // A press reported for the time of its handlers, which count as the game's own doing.
  struct PressScope {
    explicit PressScope(const GameObject& button);
    ~PressScope();
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;
    bool reported;
  };

  // Installs the input stage into the engine (idempotent).
  static void Install();
  // Applies a frame directly (tests; the input stage calls it with the active source's frame).
  static void Apply(const InputFrame& f);
  static void Reset();
};

}  // namespace engine
