// Outside inputs: everything from outside the simulation that changes a run, other than the
// frame times and the input sources' frames (engine/input), passes through here so a run can
// be recorded and replayed exactly. Three shapes:
//   Post(channel, payload)  an event from outside (an ad's outcome, a finished download), from
//                           any thread; handled on the main thread at the next frame's input
//                           stage by the channel's registered handler.
//   Noted(channel, payload) something the console or the command line just did between frames
//                           (a `set`, starting a level); a replay applies it at the same place.
//   Read(channel, fetch)    a value read from outside (device memory size); a replay returns
//                           the recorded value instead of fetching.
// Payloads are text (JSON for structured values). While replaying, live posts are dropped: the
// recording's events are handled at their frames instead. Register handlers at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class OutsideInput {
 public:
  using Handler = std::function<void(const std::string& payload)>;

  // How the game takes an event of `channel` (replaces an earlier handler).
  static void Register(std::string channel, Handler handler);
  static void Post(std::string channel, std::string payload);
  static void Noted(std::string_view channel, std::string_view payload);
  static std::string Read(std::string_view channel, const std::function<std::string()>& fetch);
  // A replay runs: services may skip real requests whose results would be dropped anyway.
  static bool replaying();

  // The recorder's or replayer's side.
  class Tape {
   public:
    virtual ~Tape() = default;
    // A posted event handled now (inside a frame) or a noted one (between frames).
    virtual void Event(std::string_view channel, std::string_view payload) = 0;
    virtual void Value(std::string_view channel, std::string_view value) = 0;
    virtual bool replaying() const { return false; }
    // Replaying: the next recorded value of `channel`; nullopt when the recording has none.
    virtual std::optional<std::string> NextValue(std::string_view) { return std::nullopt; }
    // Replaying: the events the recorded run handled at this frame's input stage.
    virtual std::vector<std::pair<std::string, std::string>> TakeFrameEvents() { return {}; }
  };
  static void SetTape(Tape* tape);  // not owned; nullptr: live
  // Runs the registered handler now (the replayer's between-frame events). False if none.
  static bool Handle(std::string_view channel, const std::string& payload);
};

}  // namespace engine
