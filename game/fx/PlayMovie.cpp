/*
 * Start runs the sequence up to the release of the loaded scene in one call, and the AfterMovie
 * coroutine does the clean-up.
 */
#include "game/fx/PlayMovie.h"

#include "engine/core/coroutine.h"
#include "engine/services/video.h"

namespace game {

std::string PlayMovie::MovieFile(const std::string& name) {
  return name.find(".mp4") == std::string::npos ? name + ".mp4" : name;
}

void PlayMovie::Start() {
  async = engine::SceneManager::LoadSceneAsync(kMenuScene);
  // Held before the movie starts, or the menu scene could take over as soon as it had loaded.
  if (async) async->allowSceneActivation = false;
  engine::Video::PlayFullScreen(MovieFile(FileName));
  ActivateScene();
  StartCoroutine(AfterMovie());
}

void PlayMovie::ActivateScene() {
  if (async) async->allowSceneActivation = true;
}

engine::Coroutine PlayMovie::AfterMovie() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (FakeSplash) FakeSplash->SetActive(true);
  engine::Destroy(&gameObject());
}

}  // namespace game
