/*
 * Turns a running game into JSON lines. Once Open has written the header, two engine systems
 * bracket each frame: the first resets frame_ and sets inFrame_, the input and outside-input
 * callbacks fill it, and the second serializes it. Sticks, presses and events that arrive between
 * frames become lines of their own. Consecutive frames with equal text collapse into a count, so
 * the non-frame lines after the header go through Line, which writes the pending count first.
 * ObjectPath and FindByPath turn pressed buttons into text and back.
 */
#include "app/replay/recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/time.h"

namespace app::replay {

// The frame's first and last stages: the frame's time and screen before the input source
// polls, the state hash after everything else, the visibility pass included.
class Recorder::FrameStart final : public engine::System {
 public:
  explicit FrameStart(Recorder& r) : r_(r) {}
  int order() const override { return -1000000; }
  void EarlyUpdate() override { r_.BeginFrame(); }

 private:
  Recorder& r_;
};

class Recorder::FrameEnd final : public engine::System {
 public:
  explicit FrameEnd(Recorder& r) : r_(r) {}
  int order() const override { return 1000000; }
  void Render() override { r_.EndFrame(); }

 private:
  Recorder& r_;
};

// Both systems keep a reference to this recorder, so its address must stay fixed. The engine
// learns of them only in Open.
Recorder::Recorder() : start_(std::make_unique<FrameStart>(*this)), end_(std::make_unique<FrameEnd>(*this)) {}

// Closes while start_ and end_ still exist, since the engine was handed raw pointers to them. The
// result is lost here; a caller who needs it calls Close first.
Recorder::~Recorder() { Close(); }

std::string Recorder::Open(const std::string& path, nlohmann::json header) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return "cannot write " + path;
  header["format"] = kFormatName;
  header["formatVersion"] = kFormatVersion;
  header["simulationVersion"] = kSimulationVersion;
  screen_ = {engine::Screen::width(), engine::Screen::height()};
  header["screen"] = {screen_.first, screen_.second};
  header["startFrame"] = engine::Time::frameCount();
  out_ << header.dump() << '\n';
  // A device that takes nothing (a full disk, /dev/full) fails here rather than at the end of the run.
  if (!out_.flush()) {
    // Nothing is registered with the engine yet and open_ is still false, so Close after a failed
    // Open does nothing.
    out_.close();
    return "cannot write " + path;
  }
  open_ = true;
  // Starts from the current second, so the first check waits until a new whole second is reached.
  lastSecond_ = static_cast<int64_t>(std::floor(engine::Time::time()));
  engine::Engine::Get().AddSystem(start_.get());
  engine::Engine::Get().AddSystem(end_.get());
  engine::Input::SetObserver(this);
  engine::OutsideInput::SetTape(this);
  return "";
}

bool Recorder::Close() {
  if (!open_) return true;
  // Closing in mid-frame still writes the frame gathered so far, ahead of the end state.
  if (inFrame_) EndFrame();
  Checkpoint("end");
  FlushRepeats();
  out_.flush();
  const bool whole = static_cast<bool>(out_);
  out_.close();
  open_ = false;
  engine::Engine::Get().RemoveSystem(start_.get());
  engine::Engine::Get().RemoveSystem(end_.get());
  engine::Input::SetObserver(nullptr);
  engine::OutsideInput::SetTape(nullptr);
  return whole;
}

void Recorder::BeginFrame() {
  frame_ = Frame{};
  frame_.dt = engine::Time::unscaledDeltaTime();
  std::pair<int, int> screen{engine::Screen::width(), engine::Screen::height()};
  // Open put the starting size in the header, so a frame carries a size only when it differs from
  // the last one noted.
  if (screen != screen_) frame_.screen = screen_ = screen;
  inFrame_ = true;
}

void Recorder::EndFrame() {
  inFrame_ = false;
  ++frames_;
  // Frames are compared by their text: A, A, A, B is written as A, {"r":2}, B.
  std::string line = FrameLine(frame_);
  if (line == lastLine_) {
    ++repeats_;
  } else {
    FlushRepeats();
    out_ << line << '\n';
    lastLine_ = std::move(line);
  }
  int64_t second = static_cast<int64_t>(std::floor(engine::Time::time()));
  // Going from 2.98 s to 3.01 s raises the floor from 2 to 3 and writes a check. A frame that
  // jumps several seconds writes just one.
  if (second > lastSecond_) {
    lastSecond_ = second;
    Checkpoint("check");
  }
}

void Recorder::Checkpoint(const char* key) {
  engine::StateHashResult h = engine::StateHash::Compute();
  replay::Checkpoint c{engine::Time::frameCount(), engine::Time::time(), engine::StateHash::Hex(h.total), h.parts};
  Line(CheckpointLine(key, c));
}

void Recorder::FlushRepeats() {
  if (repeats_ > 0) out_ << "{\"r\":" << repeats_ << "}\n";
  repeats_ = 0;
}

void Recorder::Line(const std::string& text) {
  FlushRepeats();
  out_ << text << '\n';
  lastLine_.clear();  // a frame after a non-frame line is written out, not counted as a repeat
}

void Recorder::Polled(const engine::InputFrame& frame) {
  if (inFrame_) frame_.input = frame;
}

void Recorder::Stick(engine::Vector2 value) {
  if (!std::isfinite(value.x)) value.x = 0;
  if (!std::isfinite(value.y)) value.y = 0;
  if (inFrame_) {
    frame_.calls.push_back({false, value, {}});
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g %.9g", value.x, value.y);
    Event("stick", buf);
  }
}

void Recorder::Pressed(const engine::GameObject& button) {
  if (inFrame_) frame_.calls.push_back({true, {}, ObjectPath(button)});
  else Event("press", ObjectPath(button));
}

void Recorder::Event(std::string_view channel, std::string_view payload) {
  if (inFrame_) {
    frame_.events.push_back({std::string(channel), std::string(payload)});
    return;
  }
  Line(nlohmann::json{{"e", channel}, {"p", payload}}.dump());
}

// Written at once even in mid-frame, so it lands ahead of the line of the frame that read it.
// ReadRecording queues values per channel, whatever frame they fall in.
void Recorder::Value(std::string_view channel, std::string_view value) {
  Line(nlohmann::json{{"read", channel}, {"v", value}}.dump());
}

// Climbs to the root collecting indices leaf first, then writes them reversed: 5, 0, 2 becomes
// "@2/0/5".
std::string ObjectPath(const engine::GameObject& go) {
  std::vector<int> indices;
  const engine::Transform* t = &go.transform();
  while (const engine::Transform* parent = t->parent()) {
    const auto& kids = parent->children();
    indices.push_back(static_cast<int>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
    t = parent;
  }
  const auto& roots = engine::Engine::Get().roots();
  indices.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
  std::string path = go.name() + "@";
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (it != indices.rbegin()) path += '/';
    path += std::to_string(*it);
  }
  return path;
}

engine::GameObject* FindByPath(const std::string& path) {
  // The last "@" is the separator, because the name itself may contain one and the indices cannot.
  size_t at = path.rfind('@');
  if (at == std::string::npos) return nullptr;
  const std::string name = path.substr(0, at);
  engine::GameObject* go = nullptr;
  size_t pos = at + 1;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    char* end = nullptr;
    long i = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end || i < 0) return nullptr;
    const size_t index = static_cast<size_t>(i);
    if (!go) {
      const auto& roots = engine::Engine::Get().roots();
      if (index >= roots.size()) return nullptr;
      go = roots[index];
    } else {
      const auto& kids = go->transform().children();
      if (index >= kids.size()) return nullptr;
      go = &kids[index]->gameObject();
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  // Indices alone could land on a different object if the hierarchy has changed, so the name must
  // match too.
  return go && go->name() == name ? go : nullptr;
}

}  // namespace app::replay
