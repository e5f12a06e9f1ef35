// Audio start-up: which output the game's sound goes to, chosen once at start-up. The null
// backend (headless runs, tests) sounds nothing; the mixer backend plays through the desktop's
// sound device and falls back to null, with a log line, when no device opens. Either way the
// sources keep the same timing, so a run behaves alike with and without sound.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Audio {
 public:
  enum class Backend { Null, Mixer };

  static Backend Init(Backend wanted);  // returns the backend in use
  static void Shutdown();               // back to null; closes the device
  static Backend backend();
  static std::string backendName();

  // The folder of the generated clips: "sounds" beside the running program, else
  // `compiledIn` (the build tree's folder); "" when neither holds a .wav file.
  static std::string FindClipFolder(std::string_view compiledIn = {});
};

}  // namespace engine
