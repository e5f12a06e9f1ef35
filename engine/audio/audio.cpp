/*
 * Chooses the audio output and hands it to AudioSystem, which owns it, while g_backend records
 * which kind was chosen. Init and Shutdown change both together, so backend() and backendName()
 * agree. FindClipFolder stands apart and only looks at the disk.
 */
#include "engine/audio/audio.h"

#include <filesystem>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

namespace {
Audio::Backend g_backend = Audio::Backend::Null;

// A folder that can't be opened counts as holding no clips. The extension must match exactly, so
// "a.WAV" does not count.
bool HoldsClips(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".wav") return true;
  return false;
}
}  // namespace

Audio::Backend Audio::Init(Backend wanted) {
  if (wanted == Backend::Mixer) {
    std::string error;
    if (auto mixer = MakeMixerBackend(error)) {
      AudioSystem::Get().SetBackend(std::move(mixer));
      g_backend = Backend::Mixer;
      Log::Infof("Audio: playing through {}", backendName());
      return g_backend;
    }
    Log::Infof("Audio: no sound device opened ({}); playing silently", error);
  }
  // Reached both when Null was asked for and when the mixer failed to open.
  AudioSystem::Get().SetBackend(MakeNullBackend());
  g_backend = Backend::Null;
  return g_backend;
}

void Audio::Shutdown() {
  AudioSystem::Get().SetBackend(MakeNullBackend());
  g_backend = Backend::Null;
}

Audio::Backend Audio::backend() { return g_backend; }

std::string Audio::backendName() { return AudioSystem::Get().backend().name(); }

std::string Audio::FindClipFolder(std::string_view compiledIn) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where /proc/self/exe can't be read, as on systems other than Linux, ec is set and only
  // compiledIn is tried.
  if (!ec && HoldsClips(exe.parent_path() / "sounds")) return (exe.parent_path() / "sounds").string();
  if (HoldsClips(std::filesystem::path(compiledIn))) return std::string(compiledIn);
  return {};
}

}  // namespace engine
