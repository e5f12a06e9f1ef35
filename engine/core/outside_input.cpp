/*
 * Routes outside events and values to the game, through a tape when one is set. Posted events wait
 * in a locked list until the delivery system drains it in EarlyUpdate and calls each channel's
 * handler; Noted and Read reach the tape directly. Handlers and the tape pointer are unlocked, so
 * only posting may come from other threads.
 */
#include "engine/core/outside_input.h"

#include <map>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct State {
  // The transparent comparator lets Handle look up a string_view without building a string.
  std::map<std::string, OutsideInput::Handler, std::less<>> handlers;
  OutsideInput::Tape* tape = nullptr;
  std::mutex mutex;  // guards `posted` only: workers post, the main thread drains
  std::vector<std::pair<std::string, std::string>> posted;
};

State& S() {
  static State s;
  return s;
}

// Hands posted events to the game right after the input source, before the UI's pointer events.
class DeliverySystem final : public System {
 public:
  int order() const override { return -95; }
  void EarlyUpdate() override {
    std::vector<std::pair<std::string, std::string>> events;
    {
      std::lock_guard lock(S().mutex);
      // Taking the list under the lock and handling it afterwards lets a handler call Post; that
      // event waits for the next EarlyUpdate.
      events.swap(S().posted);
    }
    OutsideInput::Tape* tape = S().tape;
    // The recording's events replace the live ones, which are dropped here.
    if (tape && tape->replaying()) events = tape->TakeFrameEvents();
    for (auto& [channel, payload] : events) {
      // Recorded before the handler runs, so values it fetches through Read follow the event on
      // the tape.
      if (tape && !tape->replaying()) tape->Event(channel, payload);
      OutsideInput::Handle(channel, payload);
    }
  }
};

void Install() {
  static DeliverySystem system;
  Engine::Get().AddSystem(&system);
}

}  // namespace

void OutsideInput::Register(std::string channel, Handler handler) {
  S().handlers[std::move(channel)] = std::move(handler);
  Install();
}

void OutsideInput::Post(std::string channel, std::string payload) {
  std::lock_guard lock(S().mutex);
  S().posted.emplace_back(std::move(channel), std::move(payload));
}

void OutsideInput::Noted(std::string_view channel, std::string_view payload) {
  if (S().tape && !S().tape->replaying()) S().tape->Event(channel, payload);
}

std::string OutsideInput::Read(std::string_view channel, const std::function<std::string()>& fetch) {
  Tape* tape = S().tape;
  if (tape && tape->replaying()) {
    if (auto v = tape->NextValue(channel)) return *v;
    // A replay that runs out of values goes on with live ones and doesn't record them.
    Log::Infof("Replay: the recording has no more values of '{}'; reading it live", channel);
    return fetch();
  }
  std::string v = fetch();
  if (tape) tape->Value(channel, v);
  return v;
}

bool OutsideInput::replaying() { return S().tape && S().tape->replaying(); }

void OutsideInput::SetTape(Tape* tape) {
  S().tape = tape;
  Install();
}

bool OutsideInput::Handle(std::string_view channel, const std::string& payload) {
  auto it = S().handlers.find(channel);
  if (it == S().handlers.end()) {
    Log::Infof("Outside input on '{}' has no handler", channel);
    return false;
  }
  it->second(payload);
  return true;
}

}  // namespace engine
