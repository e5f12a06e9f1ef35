// The null backend: headless runs and tests. Nothing sounds; the audio system's own timing is
// the whole truth.
#include "engine/audio/audio_backend.h"

namespace engine {

namespace {
class NullBackend final : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  int Start(const AudioClip&, bool, float) override { return 0; }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void SetPaused(int, bool) override {}
};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
