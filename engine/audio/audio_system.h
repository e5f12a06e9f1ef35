// The audio stage of the frame loop: advances every enabled AudioSource by the frame's real
// time and keeps the backend in step with their volume and pause state. It owns the backend
// (null until Audio::Init chooses another) and joins the engine when the first source wakes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class AudioSource;
class AudioBackend;

class AudioSystem final : public System {
 public:
  static AudioSystem& Get();

  int order() const override { return 300; }  // last of the world stages
  void AfterUpdate(float dt) override;

  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  size_t count() const { return items_.size() - holes_; }

  AudioBackend& backend();
  // Swaps the output; sources keep their playing state, and what they play is silent on the
  // new backend until played again.
  void SetBackend(std::unique_ptr<AudioBackend> b);

 private:
  AudioSystem();
  ~AudioSystem() override;
  void Compact();
  std::vector<AudioSource*> items_;
  size_t holes_ = 0;
  bool running_ = false;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
