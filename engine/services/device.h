// Device services: the persistent data folder, total system memory, the application's
// version text, opening a web address, haptic pulses and quitting. On the desktop a haptic
// pulse is a log line; opening an address starts the desktop's opener without a shell.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  // The folder for the profile, log and downloads. Set once at start-up (--data-dir);
  // by default $XDG_DATA_HOME/crocodile-coast or ~/.local/share/crocodile-coast. Created
  // when missing.
  static void SetPersistentDataPath(std::string path);
  static const std::string& persistentDataPath();
  static std::string DefaultDataPath();

  static int SystemMemorySizeMB();  // from /proc/meminfo; 0 when unknown
  static long ResidentMemoryKiB();  // this process's resident memory, from /proc/self/statm; 0 when unknown
  // Stands in for a device of that size (tests, trying the low-memory switches); 0 reads the
  // machine again.
  static void SetSystemMemorySizeMB(int mb);
  static std::string ApplicationVersion();

  // Opens an http or https address with the desktop's opener; anything else is refused
  // with a log line. Returns whether an opener was started. Headless runs only log it.
  static bool OpenURL(std::string_view url);
  static void SetHeadless(bool headless);
  static bool headless();

  static void Vibrate();  // a short haptic pulse
  static void Quit();     // ends the frame loop after this frame
  static bool quitRequested();

  static bool IsSafeWebAddress(std::string_view url);
};

}  // namespace engine
