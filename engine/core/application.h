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
  static void SetPaused(bool paused);    // the system's pause; no-op when unchanged
  static void SetCovered(bool covered);  // a full-screen ad over the game pauses it too
  static bool isPaused();                // either
  // The system's pause or resume (the window, the console's `app`), so a recording carries it:
  // posted between frames (the window) it applies at the next frame's input stage; noted (the
  // console) it applies now. The "app" channel's handler is registered at start-up.
  static void PostSystemPause(bool paused);
  static void NoteSystemPause(bool paused);
  static void RegisterChannel();
  static void Reset();                 // not paused, without telling anyone (Engine::Reset)
};

}  // namespace engine
