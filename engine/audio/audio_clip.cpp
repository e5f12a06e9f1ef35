/*
 * Builds clips in three ways (a length alone, samples in memory, a WAV file) and passes them all
 * through Keep, which numbers them and files them by name in one process-wide map. Find shares
 * ownership of what the map holds, so replacing or clearing an entry leaves clips held elsewhere
 * alive.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
uint64_t g_nextId = 0;
}  // namespace

// The counter runs on through Clear and replacement, so a new clip under an old name gets a new
// id. The mixer backend caches chunks by id and would otherwise play the old sound.
AudioClipPtr AudioClip::Keep(std::shared_ptr<AudioClip> clip) {
  clip->id_ = ++g_nextId;
  Library()[clip->name_] = clip;
  return clip;
}

AudioClipPtr AudioClip::Register(std::string name, float lengthSeconds) {
  std::shared_ptr<AudioClip> c(new AudioClip);
  c->name_ = std::move(name);
  c->length_ = std::max(0.0f, lengthSeconds);
  return Keep(std::move(c));
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
  std::shared_ptr<AudioClip> c(new AudioClip);
  c->name_ = std::move(name);
  c->channels_ = std::max(1, channels);
  c->frequency_ = std::max(1, frequency);
  // Interleaved values are divided by channels first: 88200 values in 2 channels are 44100 frames,
  // 1 second at 44100 Hz. This must come before samples is moved from.
  c->length_ = static_cast<float>(static_cast<double>(samples.size() / c->channels_) / c->frequency_);
  c->samples_ = std::move(samples);
  return Keep(std::move(c));
}

AudioClipPtr AudioClip::LoadFile(std::string name, const std::string& path) {
  wav::Format f;
  std::string error;
  // A rate of zero or less is refused because the length below is divided by it.
  if (!wav::ReadFormat(path, f, error) || f.frequency <= 0) {
    Log::Errorf("Audio clip \"{}\": can't read {} ({})", name, path, error);
    return nullptr;
  }
  std::shared_ptr<AudioClip> c(new AudioClip);
  c->name_ = std::move(name);
  c->frequency_ = f.frequency;
  c->channels_ = f.channels;
  c->length_ = static_cast<float>(static_cast<double>(f.frames) / f.frequency);
  // Only the path is kept; the mixer backend reads the file again when the clip first plays.
  c->path_ = path;
  return Keep(std::move(c));
}

int AudioClip::LoadFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".wav") files.push_back(entry.path());
  if (ec) {
    Log::Errorf("Audio clips: can't read the folder {} ({})", folder, ec.message());
    return 0;
  }
  // Directory order is unspecified; sorting makes load order, and so the ids, repeatable.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& p : files) loaded += LoadFile(p.stem().string(), p.string()) ? 1 : 0;
  return loaded;
}

AudioClipPtr AudioClip::Find(std::string_view name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second;
}

std::vector<std::string> AudioClip::Names() {
  std::vector<std::string> out;
  for (const auto& [n, c] : Library()) out.push_back(n);
  return out;
}

void AudioClip::Clear() { Library().clear(); }

}  // namespace engine
