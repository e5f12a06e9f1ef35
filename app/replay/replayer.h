// The replayer behind --replay FILE: plays a recording's frames with their recorded times,
// input, outside events and values, and checks the state hash at every checkpoint. It is the
// only input source while it plays and the outside inputs' tape (live posts are dropped).
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "app/replay/replay_file.h"
#include "engine/core/outside_input.h"
#include "engine/input/input.h"

namespace app::replay {

// The files of the data folder a run reads at its start, carried in the header.
const std::vector<std::string>& StartFiles();
// The channels a replay delivers itself between frames ("press", "stick") and the console's
// "set"; the command line adds "level".
void RegisterChannels();
// "" when the game can replay a recording with this header, else the reason (exit code 2).
std::string CheckVersions(const nlohmann::json& header);

class Replayer final : public engine::InputSource, public engine::OutsideInput::Tape {
 public:
  explicit Replayer(Recording recording) : rec_(std::move(recording)) {}
  // Before the start scene loads: the screen as it was when the recording began.
  void SetUpScreen() const;

  // Plays every frame through `step` (one frame of the given time). 0 when every checkpoint
  // and the end matched; 1 at the first mismatch, after one JSON line on `out` and one line on
  // `err` naming the frame and the parts that differ.
  int Run(const std::function<void(float dt)>& step, std::ostream& out, std::ostream& err);
  const Recording& recording() const { return rec_; }

  void Poll(engine::InputFrame& frame) override;
  void Event(std::string_view, std::string_view) override {}
  void Value(std::string_view, std::string_view) override {}
  bool replaying() const override { return true; }
  std::optional<std::string> NextValue(std::string_view channel) override;
  std::vector<std::pair<std::string, std::string>> TakeFrameEvents() override;

 private:
  bool Matches(const Checkpoint& recorded, int64_t frame, std::ostream& out, std::ostream& err);

  Recording rec_;
  const Frame* current_ = nullptr;
  std::map<std::string, size_t, std::less<>> nextValue_;
};

}  // namespace app::replay
