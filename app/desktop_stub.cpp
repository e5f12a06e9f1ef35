#include "app/runner.h"
#include "engine/core/log.h"

namespace app {

// Used only while the build has no desktop front-end.
std::unique_ptr<Runner> MakeDesktopRunner(const AppOptions&) {
  engine::Log::Info("This build has no desktop front-end");
  return nullptr;
}

}  // namespace app
