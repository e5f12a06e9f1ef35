// The runners: headless (fixed frame time, no window, no sound device) and desktop (a window,
// the renderer and sound). Both run the same scenes and the same frame loop.
#pragma once

#include <memory>
#include <string>

#include "app/console/console.h"
#include "app/options.h"

namespace app {

class Runner : public ConsoleHost {
 public:
  // Runs after the script: the desktop plays on until the window closes; headless returns.
  virtual void RunInteractive() {}
  // One frame of `dt` seconds (a replay's recorded frame times).
  virtual void StepFrame(float dt) = 0;
};

std::unique_ptr<Runner> MakeHeadlessRunner(const AppOptions& o);
// nullptr (with a log line) when no window can be opened.
std::unique_ptr<Runner> MakeDesktopRunner(const AppOptions& o);

}  // namespace app
