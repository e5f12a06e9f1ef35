// The intro movie of the start scene: loads "Plugins" in the background with activation held,
// plays FileName (".mp4" appended when missing) on the device's video player — the game waits
// while it plays — then lets the loaded scene replace this one, and two frames later shows
// FakeSplash and removes its own object. The movie's time counts as no game time and no frames.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

class PlayMovie : public engine::Behaviour {
 public:
  static constexpr const char* kMenuScene = "Plugins";

  std::string FileName = "IntroMovieHartwick";
  engine::Ref<engine::GameObject> FakeSplash;  // a still splash over any gap before the menu
  std::shared_ptr<engine::AsyncOperation> async;

  // FileName with ".mp4" appended unless it already contains it.
  static std::string MovieFile(const std::string& name);

  void Start() override;
  void ActivateScene();

 private:
  engine::Coroutine AfterMovie();
};

}  // namespace game
