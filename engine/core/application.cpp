#include "engine/core/application.h"

#include "engine/core/engine.h"
#include "engine/core/outside_input.h"

namespace engine {
namespace {

constexpr const char* kChannel = "app";
bool g_paused = false, g_covered = false;

const char* Word(bool paused) { return paused ? "pause" : "resume"; }

// Listeners hear the combined state: coming back to the game while an ad still covers it is no
// resume, and neither is the ad closing while the player is away.
void Change(bool& flag, bool value) {
  const bool before = Application::isPaused();
  flag = value;
  if (Application::isPaused() != before) Engine::Get().BroadcastApplicationPause(!before);
}

}  // namespace

void Application::SetPaused(bool paused) { Change(g_paused, paused); }

void Application::SetCovered(bool covered) { Change(g_covered, covered); }

bool Application::isPaused() { return g_paused || g_covered; }

void Application::Reset() { g_paused = g_covered = false; }

void Application::PostSystemPause(bool paused) { OutsideInput::Post(kChannel, Word(paused)); }

void Application::NoteSystemPause(bool paused) {
  OutsideInput::Noted(kChannel, Word(paused));
  SetPaused(paused);
}

void Application::RegisterChannel() {
  OutsideInput::Register(kChannel, [](const std::string& p) {
    if (p == "pause" || p == "resume") SetPaused(p == "pause");
  });
}

}  // namespace engine
