#include "engine/core/application.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
bool g_paused = false;
}

void Application::SetPaused(bool paused) {
  if (g_paused == paused) return;
  g_paused = paused;
  Engine::Get().BroadcastApplicationPause(paused);
}

bool Application::isPaused() { return g_paused; }

void Application::Reset() { g_paused = false; }

}  // namespace engine
