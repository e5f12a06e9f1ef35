// The application's focus as the system reports it. Paused while another app or a full-screen
// advertisement covers the game, or the window is minimised or loses focus; resumed when the
// player is back. While paused the frame loop holds game time (deltaTime 0, no fixed steps, timed
// waits stand still) without touching the time scale, which the game owns; unscaled time, Update
// and the UI run on. Every running component that overrides OnApplicationPause hears each change.
// Main thread only.
#pragma once

namespace engine {

class Application {
 public:
  static void SetPaused(bool paused);  // no-op when unchanged
  static bool isPaused();
  static void Reset();                 // not paused, without telling anyone (Engine::Reset)
};

}  // namespace engine
