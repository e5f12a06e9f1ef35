// Desktop: the window front-end the app runs. It owns the SDL window and GL context, installs
// the keyboard/mouse/gamepad input source, keeps Screen's size equal to the window's, and
// draws the scene through the main camera with the UI on top. One per process; the app
// calls PumpEvents, then the engine frame, then RenderFrame. SDL video stays up until the
// process exits; SDL audio is left to the audio backend.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_stats.h"

namespace engine {

struct DesktopOptions {
  int width = 1280, height = 720;  // window size in window units
  bool vsync = true;
};

class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Opens the window (off-screen when there is no display). False, with a log line, on failure.
  bool Open(const DesktopOptions& options);
  // Device events into the input state; false once the window was closed.
  bool PumpEvents();
  // Draws the current scene and UI and shows it.
  void RenderFrame();
  // Draws the current frame off-screen at the window's size and writes it as a PNG.
  bool Screenshot(const std::string& pngPath);
  void Close();
  bool isOpen() const;
  // The device video player (installed as Video's player while open): shows the movie
  // full-screen until it ends or the window closes; screenshots taken meanwhile show it.
  void PlayVideo(const std::string& path);
  // What drawing the last frame's scene asked of the GL.
  RenderStats renderStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
