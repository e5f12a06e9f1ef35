/*
 * Answers questions about the machine and the run, and hands web addresses to the desktop's
 * opener. The data path and the headless flag share one function-local static, and the path is
 * worked out on first read unless it was set before. Headless is the starting state, so OpenURL
 * launches nothing until SetHeadless(false).
 */
#include "engine/services/device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/outside_input.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {
struct DeviceState {
  std::string dataPath;
  bool headless = true;
};
DeviceState& D() {
  static DeviceState d;
  return d;
}
}  // namespace

std::string Device::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset. Without XDG_DATA_HOME the path goes under HOME, and without
  // that under the working directory.
  if (xdg && *xdg) return std::string(xdg) + "/crocodile-coast";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/crocodile-coast";
}

void Device::SetPersistentDataPath(std::string path) {
  std::error_code ec;
  // The error_code overload reports failure without throwing; the path is kept even then.
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Warningf("cannot create the data folder {}: {}", path, ec.message());
  D().dataPath = std::move(path);
}

const std::string& Device::persistentDataPath() {
  if (D().dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
  return D().dataPath;
}

namespace {
int memoryOverrideMB = 0;
}

void Device::SetSystemMemorySizeMB(int mb) { memoryOverrideMB = mb > 0 ? mb : 0; }

static int ReadMemorySizeMB() {
  if (memoryOverrideMB > 0) return memoryOverrideMB;
  std::ifstream in("/proc/meminfo");
  std::string key;
  long kb = 0;
  std::string unit;
  // Each step reads a name, a number and a unit, so "MemTotal: 16384000 kB" gives 16000.
  while (in >> key >> kb >> unit)
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
  return 0;
}

// The machine's memory picks the game's detail switches, so a replay must see the recorded one.
int Device::SystemMemorySizeMB() {
  std::string mb = OutsideInput::Read("deviceMemoryMB", [] { return std::to_string(ReadMemorySizeMB()); });
  return std::atoi(mb.c_str());
}

long Device::ResidentMemoryKiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  // statm counts pages: 500 resident pages of 4096 bytes give 500 * 4 = 2000 KiB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::string Device::ApplicationVersion() {
#ifdef CROC_VERSION
  return CROC_VERSION;
#else
  return "0.1.0";
#endif
}

bool Device::IsSafeWebAddress(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  if (!starts("http://") && !starts("https://")) return false;
  // Where char is signed, bytes from 0x80 up would be negative and fail this test without the
  // cast.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;  // no spaces or controls
  return true;
}

bool Device::OpenURL(std::string_view url) {
  if (!IsSafeWebAddress(url)) {
    Log::Warningf("refusing to open '{}': only http and https addresses are opened", url);
    return false;
  }
  Log::Infof("OpenURL {}", url);
  if (D().headless) return false;
  std::string u(url);
  char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("no desktop opener (xdg-open) to open the address");
    return false;
  }
  // Reap it in the background so no zombie stays behind.
  std::thread([pid] { int st = 0; waitpid(pid, &st, 0); }).detach();
  // True means xdg-open was started, not that the page opened; its exit status is discarded.
  return true;
}

void Device::SetHeadless(bool h) { D().headless = h; }
bool Device::headless() { return D().headless; }

void Device::Vibrate() { Log::Info("Vibrate"); }
void Device::Quit() { Engine::Get().quitRequested = true; }
bool Device::quitRequested() { return Engine::Get().quitRequested; }

}  // namespace engine
