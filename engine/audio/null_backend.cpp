// The null backend: headless runs and tests. Nothing sounds; the audio system's own timing is
// the whole truth. At debug level it logs what a device would sound (starts and stops, with
// the frame), so a scripted run can be listened to through its log.
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
class NullBackend final : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  int Start(const AudioClip& clip, bool loop, float volume) override {
    const int id = ++next_;
    names_[id] = clip.name();
    Log::Debug(fmt::format("audio: frame {} start {}{}{}", Time::frameCount(), clip.name(), loop ? " (loop)" : "",
                           volume <= 0.0f ? " (muted)" : ""));
    return id;
  }
  void Stop(int voice) override {
    auto it = names_.find(voice);
    if (it == names_.end()) return;
    Log::Debug(fmt::format("audio: frame {} stop {}", Time::frameCount(), it->second));
    names_.erase(it);
  }
  void SetVolume(int, float) override {}
  void SetPaused(int, bool) override {}

 private:
  int next_ = 0;
  std::unordered_map<int, std::string> names_;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
