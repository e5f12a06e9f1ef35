/*
 * Keeps the current and the previous input frame in one process-wide state that the getters read.
 * Each early update polls the last pushed source into a fresh frame, shows it to the observer and
 * applies it; press and release edges come from comparing the two frames. A signed depth counter
 * in the same state tells what a source does from what the game's own handlers do.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

struct InputState {
  InputFrame now, prev;
  std::vector<InputSource*> sources;
  int screenW = 1280, screenH = 720;
  InputObserver* observer = nullptr;
  int sourceDepth = 0;  // > 0 while a source polls or acts in a SourceScope
};

InputState& S() {
  static InputState s;
  return s;
}

class InputSystem final : public System {
 public:
  int order() const override { return -100; }
  void EarlyUpdate() override {
    InputFrame f;
    if (InputSource* src = Input::activeSource()) {
      Input::SourceScope scope;
      src->Poll(f);
    }
    // With no active source an empty frame is still shown and applied, so whatever was held reads
    // as released.
    if (S().observer) S().observer->Polled(f);
    Input::Apply(f);
  }
};

bool Held(const InputFrame& f, std::string_view key) {
  return std::find(f.keysHeld.begin(), f.keysHeld.end(), key) != f.keysHeld.end();
}

}  // namespace

int Screen::width() { return S().screenW; }
int Screen::height() { return S().screenH; }
void Screen::SetSize(int w, int h) {
  // A zero or negative size is stored as 1, so dividing by it stays defined.
  S().screenW = std::max(1, w);
  S().screenH = std::max(1, h);
}

int Input::touchCount() { return static_cast<int>(S().now.touches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = S().now.touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().now.touches; }
bool Input::GetMouseButton(int b) { return b == 0 && S().now.pointerDown; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().now.pointerDown && !S().prev.pointerDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && !S().now.pointerDown && S().prev.pointerDown; }
Vector2 Input::mousePosition() { return S().now.pointerPosition; }

float Input::GetAxis(std::string_view name) {
  const auto& f = S().now;
  // A drag of 30 pixels in one frame reads as 3.0; there is no clamp to 1.
  if (name == "Mouse X") return f.pointerDelta.x * 0.1f;
  if (name == "Mouse Y") return f.pointerDelta.y * 0.1f;
  if (name == "Horizontal") return (Held(f, "right") ? 1.0f : 0.0f) - (Held(f, "left") ? 1.0f : 0.0f);
  if (name == "Vertical") return (Held(f, "up") ? 1.0f : 0.0f) - (Held(f, "down") ? 1.0f : 0.0f);
  return 0.0f;
}

bool Input::GetKey(std::string_view key) { return Held(S().now, key); }
bool Input::GetKeyDown(std::string_view key) { return Held(S().now, key) && !Held(S().prev, key); }

void Input::PushSource(InputSource* s) {
  // Removing first keeps a source in the list once, so pushing it again moves it to the top.
  RemoveSource(s);
  S().sources.push_back(s);
  Install();
}
void Input::RemoveSource(InputSource* s) { std::erase(S().sources, s); }
InputSource* Input::activeSource() { return S().sources.empty() ? nullptr : S().sources.back(); }

void Input::SetObserver(InputObserver* o) { S().observer = o; }

Input::SourceScope::SourceScope() { ++S().sourceDepth; }
Input::SourceScope::~SourceScope() { --S().sourceDepth; }

void Input::NoteStick(Vector2 value) {
  if (S().observer && S().sourceDepth > 0) S().observer->Stick(value);
}

Input::PressScope::PressScope(const GameObject& button) : reported(S().sourceDepth > 0) {
  if (!reported) return;
  if (S().observer) S().observer->Pressed(button);
  // Depth 1 becomes -1 while the handlers run, so a stick value or press they cause fails the `>
  // 0` test. The destructor negates it back to 1.
  S().sourceDepth = -S().sourceDepth;  // nothing the handlers do is the source's
}

Input::PressScope::~PressScope() {
  if (reported) S().sourceDepth = -S().sourceDepth;
}

void Input::Install() {
  static InputSystem system;
  Engine::Get().AddSystem(&system);
}

void Input::Apply(const InputFrame& f) {
  // The old frame must move to `prev` before `now` is overwritten, or no edge would ever show.
  S().prev = std::move(S().now);
  S().now = f;
}

void Input::Reset() {
  S().now = {};
  S().prev = {};
}

}  // namespace engine
