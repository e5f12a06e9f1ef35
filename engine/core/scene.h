// Scenes: a build list of named builders, loaded by build index or name. A load replaces
// every object that was not marked to survive scene loads. Loads requested during a frame
// happen in the frame loop's scene stage; a background load can hold back its activation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

// The handle of a background load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }  // stops at 0.9 while activation is held back
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  int buildIndex_ = -1;
  int64_t requestedFrame_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;  // creates the scene's root objects
  static void Register(int buildIndex, std::string name, Builder builder);
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(std::string_view name);  // -1 when unknown

  // Load at the end of this frame. An unknown index or name logs an error and does nothing.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static Scene GetActiveScene();

  static inline Event<Scene> sceneLoaded;  // after the new scene's objects woke

  // Frame loop side.
  static void ProcessPendingLoads();
  static void LoadNow(int buildIndex);  // immediate (engine start-up and tests)
  static void Clear();                  // tests: forget the build list and pending loads
};

}  // namespace engine
