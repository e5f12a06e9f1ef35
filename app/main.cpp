// crocodile: the game. Parses the command line, opens the log and the data folder, registers
// the content, loads the start scene and hands over to a runner and the scenario console.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/console/autopilot.h"
#include "app/console/console.h"
#include "app/console/demo.h"
#include "app/console/state_hash_parts.h"
#include "app/options.h"
#include "app/replay/recorder.h"
#include "app/replay/replayer.h"
#include "app/replay/session.h"
#include "app/runner.h"
#include "content/content.h"
#include "content/settings.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/outside_input.h"
#include "engine/core/quote.h"
#include "engine/core/random.h"
#include "engine/services/web_request.h"
#include "game/services/CPHandler.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/services/device.h"
#include "engine/services/video.h"
#include "game/core/AtomicFile.h"
#include "game/core/DataFolderLock.h"
#include "game/core/GameSettings.h"
#include "game/ui/LevelStart.h"

namespace {

// Without a sound card or a sound server the mixer would fail noisily; go straight to silence.
void PreferSilentAudioWithoutDevice() {
  // A driver chosen by the user is left as it is.
  if (std::getenv("SDL_AUDIODRIVER")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  bool server = runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native") ||
                            std::filesystem::exists(std::string(runtime) + "/pipewire-0"));
  if (!server && !std::filesystem::exists("/dev/snd")) setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

// Waits for a scene to become active, a frame at a time; false if it never does.
bool StepUntilScene(app::Runner& runner, int buildIndex) {
  constexpr int kMaxFrames = 600;
  // The check comes before the step, so no frame runs if the scene is already active. The check
  // after the loop catches a scene that the last frame brought in.
  for (int i = 0; i < kMaxFrames && !engine::Engine::Get().quitRequested; ++i) {
    if (engine::SceneManager::GetActiveScene().buildIndex == buildIndex) return true;
    runner.Step(1);
  }
  return engine::SceneManager::GetActiveScene().buildIndex == buildIndex;
}

// --level: from the menu scene, start the level as the level screen would, then hand the
// script the first frame of the level.
bool StartLevelFromCommandLine(app::Runner& runner, const app::AppOptions& opt) {
  constexpr int kMenuScene = 1, kPlayScene = 2;
  if (!StepUntilScene(runner, kMenuScene)) return false;
  // Text such as "2:4" for episode 2, level 4; the "level" channel registered in main reads this
  // form back, so the two must stay alike.
  const std::string level = std::to_string(opt.levelEpisode) + ":" + std::to_string(opt.levelIndex);
  engine::OutsideInput::Noted("level", level);
  game::StartLevel(opt.levelEpisode, opt.levelIndex);
  return StepUntilScene(runner, kPlayScene);
}

// Makes the data folder if it is missing; "" when it is a folder then, else why it cannot be one.
// A game without one would play on and lose every save.
std::string MakeDataFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  std::error_code isDir;
  if (std::filesystem::is_directory(path, isDir)) return "";
  return "cannot use " + engine::Quote(path) + " as the data folder (" + (ec ? ec.message() : "not a folder") + ")";
}

}  // namespace

int main(int argc, char** argv) {
  app::AppOptions opt;
  if (int code = app::ParseOptions(argc, argv, opt); code >= 0) return code;
  std::optional<app::replay::Recording> recording;
  if (!opt.replay.empty())
    if (int code = app::replay::PrepareReplay(opt, recording); code >= 0) return code;

  const std::string dataDir = opt.dataDir.empty() ? engine::Device::DefaultDataPath() : opt.dataDir;
  if (std::string why = MakeDataFolder(dataDir); !why.empty()) {
    std::fprintf(stderr, "crocodile: %s%s\n", opt.dataDir.empty() ? "" : "--data-dir: ", why.c_str());
    return 2;
  }
  engine::Device::SetPersistentDataPath(dataDir);
  game::DataFolderLock folderLock;
  std::string lockProblem;
  const auto lock = folderLock.Acquire(engine::Device::persistentDataPath(), &lockProblem);
  if (lock == game::DataFolderLock::Result::InUse) {
    std::fprintf(stderr, "crocodile: %s; use another --data-dir or end the other game first\n", lockProblem.c_str());
    return 2;
  }
  engine::Log::Open(engine::Device::persistentDataPath() + "/game.log", engine::Log::ParseLevel(opt.logLevel));
  engine::Random::InitState(opt.seed);
  game::CPRandom::Seed(opt.seed);
  if (lock == game::DataFolderLock::Result::Unavailable) engine::Log::Warning(lockProblem + "; running without the lock");

  std::string script = opt.exec;
  if (!opt.script.empty()) {
    constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
    game::FileRead file = game::ReadRegularFile(opt.script, kMaxScriptBytes);
    if (file.status != game::ReadStatus::Ok) {
      std::fprintf(stderr, "crocodile: cannot read script %s (%s)\n", opt.script.c_str(),
                   file.status == game::ReadStatus::TooLarge ? "larger than 16 MiB"
                   : file.error.empty()                      ? "not a regular file"
                                                             : file.error.c_str());
      return 2;
    }
    script = file.text + "\n" + script;
  }
  // Parse before anything starts, so a typo costs nothing.
  std::string parseError;
  app::Console::Parse(script, &parseError);
  if (!parseError.empty()) {
    std::fprintf(stderr, "crocodile: %s\n", parseError.c_str());
    return 2;
  }

  std::unique_ptr<app::Runner> runner;
  if (!opt.headless && HasDisplay()) runner = app::MakeDesktopRunner(opt);
  if (!runner) {
    if (!opt.headless) engine::Log::Info("No display: running headless");
    opt.headless = true;
    runner = app::MakeHeadlessRunner(opt);
  }
  engine::Device::SetHeadless(opt.headless);
  // Headless frames take no real time: let a download finish within the frame that polls it.
  engine::WebRequest::SetPollBudget(opt.headless ? 0.2 : 0.0);
  if (!opt.headless) PreferSilentAudioWithoutDevice();
  engine::Audio::Init(opt.headless ? engine::Audio::Backend::Null : engine::Audio::Backend::Mixer);
  engine::AudioClip::LoadFolder(engine::Audio::FindClipFolder(CROC_SOUNDS_DIR));
  if (!opt.headless) engine::Painter::LoadPictureFolder(engine::Painter::FindPictureFolder(CROC_PICTURES_DIR));

  app::Console console(*runner, std::cout, std::cerr);
  app::Autopilot autopilot;
  console.Register("autopilot", app::AutopilotCommand(autopilot));
  std::function<bool()> demoPlaying;
  console.Register("demo", app::DemoCommand(autopilot, std::cout, &demoPlaying));
  app::RegisterBuiltinTopics();
  app::RegisterStateHashParts();
  content::RegisterAll();
  if (!opt.config.empty()) {
    std::string err;
    if (!content::ApplySettingsFile(opt.config, &err)) {
      std::fprintf(stderr, "crocodile: --config %s: %s\n", opt.config.c_str(), err.c_str());
      return 2;
    }
  }
  if (opt.noIntro) game::GameSettings::playIntroMovie = false;
  engine::Video::SetMediaFolder(engine::Video::MediaFolder(CROC_MEDIA_DIR));
  engine::Log::Infof("Crocodile Coast {} ({}), data folder {}", engine::Device::ApplicationVersion(),
                     opt.headless ? "headless" : "desktop", engine::Device::persistentDataPath());
  app::replay::RegisterChannels();
  engine::Application::RegisterChannel();
  engine::OutsideInput::Register("level", [](const std::string& p) {
    int episode = 0, level = 0;
    if (std::sscanf(p.c_str(), "%d:%d", &episode, &level) == 2) game::StartLevel(episode, level);
  });
  app::replay::Recorder recorder;
  if (!opt.record.empty()) {
    if (std::string err = recorder.Open(opt.record, app::replay::RecordingHeader(opt, opt.headless)); !err.empty()) {
      std::fprintf(stderr, "crocodile: --record: %s\n", err.c_str());
      return 2;
    }
  }
  std::unique_ptr<app::replay::Replayer> replayer;
  if (recording) {
    replayer = std::make_unique<app::replay::Replayer>(std::move(*recording));
    replayer->SetUpScreen();
    engine::OutsideInput::SetTape(replayer.get());
    engine::Input::PushSource(replayer.get());
  }
  engine::SceneManager::LoadNow(0);
  if (opt.startLevel && !StartLevelFromCommandLine(*runner, opt))
    engine::Log::Error("--level: the play scene did not load");

  app::ConsoleStatus status = app::ConsoleStatus::Continue;
  int code = 0;
  if (replayer) {
    code = replayer->Run([&](float dt) { runner->StepFrame(dt); }, std::cout, std::cerr);
    engine::OutsideInput::SetTape(nullptr);
    engine::Input::RemoveSource(replayer.get());
    engine::Engine::Get().quitRequested = false;  // the commands after it still run
    if (code != 0) status = app::ConsoleStatus::Failed;
  }
  if (code == 0) {
    status = console.Run(script);
    // A script that ends with its demo still playing (`--exec "demo 24"`) plays it to its end,
    // as the window would; the demo ends the run.
    if (status == app::ConsoleStatus::Continue && opt.headless && opt.screenshot.empty() && demoPlaying())
      status = console.Run("run 86400");
    code = console.exitCode();
  }
  if (status == app::ConsoleStatus::Continue && !replayer) {
    if (!opt.screenshot.empty()) {
      std::string err = runner->Screenshot(opt.screenshot);
      if (!err.empty()) {
        std::fprintf(stderr, "crocodile: %s\n", err.c_str());
        code = 2;
      }
    } else if (!opt.headless && !engine::Engine::Get().quitRequested) {
      engine::Input::RemoveSource(&console.input());  // the devices take over
      runner->RunInteractive();
    }
  }
  if (!recorder.Close()) {
    std::fprintf(stderr, "crocodile: --record %s: the recording could not be written completely\n", opt.record.c_str());
    if (code == 0) code = 2;
  }
  engine::Engine::Reset();  // runs every OnDisable/OnDestroy: the profile saves on the way out
  engine::Log::Flush();
  runner.reset();
  engine::Audio::Shutdown();
  app::replay::RemoveScratch(opt);
  return code;
}
