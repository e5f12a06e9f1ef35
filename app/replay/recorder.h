// The recorder behind --record FILE: from before the start scene loads until the run ends it
// writes every frame's time and input as it reaches the game (the active source's frame and
// the joystick values and presses the source made itself), every outside event and value,
// and the state hash after each second of game time. See replay_file.h for the lines.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay/replay_file.h"
#include "engine/core/engine.h"
#include "engine/core/outside_input.h"
#include "engine/input/input.h"

namespace app::replay {

class Recorder final : public engine::InputObserver, public engine::OutsideInput::Tape {
 public:
  Recorder();
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Opens the file and writes the header; "" or what went wrong.
  std::string Open(const std::string& path, nlohmann::json header);
  // Writes the final state and closes the file (also done by the destructor). False when the
  // file could not be written completely (a full disk): the recording is not a whole run.
  bool Close();
  int64_t frames() const { return frames_; }

  // InputObserver
  void Polled(const engine::InputFrame& frame) override;
  void Stick(engine::Vector2 value) override;
  void Pressed(const engine::GameObject& button) override;
  // OutsideInput::Tape
  void Event(std::string_view channel, std::string_view payload) override;
  void Value(std::string_view channel, std::string_view value) override;

 private:
  class FrameStart;
  class FrameEnd;
  void BeginFrame();
  void EndFrame();
  void Line(const std::string& text);  // a non-frame line: ends a run of repeats first
  void FlushRepeats();
  void Checkpoint(const char* key);

  std::ofstream out_;
  std::unique_ptr<engine::System> start_, end_;
  bool open_ = false;
  bool inFrame_ = false;
  Frame frame_;
  std::string lastLine_;
  int64_t repeats_ = 0;
  int64_t frames_ = 0;
  int64_t lastSecond_ = 0;
  std::pair<int, int> screen_{0, 0};
};

// Where a pressed button sits, as the recorder writes it: its name, "@", and the child
// indices from its root's place among the roots ("BiteButton@2/0/5"); and the way back
// (nullptr when no object of that name sits there).
std::string ObjectPath(const engine::GameObject& go);
engine::GameObject* FindByPath(const std::string& path);

}  // namespace app::replay
