/*
 * Holds the list of scene builders, the active scene and the queued loads in one static state, and
 * swaps scenes at a single point in the frame. LoadScene and LoadSceneAsync only record a request;
 * ProcessPendingLoads later picks at most one and passes it to LoadNow. LoadNow unloads the old
 * objects, runs the builder in a batch and then raises sceneLoaded.
 */
#include "engine/core/scene.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct SceneEntry {
  std::string name;
  SceneManager::Builder build;
};

struct SceneState {
  std::map<int, SceneEntry> build;
  Scene active;
  int pendingLoad = -1;
  std::vector<std::shared_ptr<AsyncOperation>> async;
};

SceneState& S() {
  static SceneState s;
  return s;
}

bool Known(int index) { return S().build.count(index) != 0; }

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  S().build[buildIndex] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
  // The map is walked in index order, so when two scenes share a name the lowest build index wins.
  for (auto& [i, e] : S().build)
    if (e.name == name) return i;
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!Known(buildIndex)) {
    Log::Errorf("Scene with build index {} couldn't be loaded because it has not been added to the build settings",
                buildIndex);
    return;
  }
  // There is one slot, not a queue: a second direct request before the next processing replaces
  // the first.
  S().pendingLoad = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
  int i = BuildIndexOf(name);
  if (i < 0) {
    Log::Errorf("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
    return;
  }
  LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Known(buildIndex)) {
    Log::Errorf("Scene with build index {} couldn't be loaded because it has not been added to the build settings",
                buildIndex);
    // The failed request comes back already finished, so a caller that waits for isDone does not
    // wait forever.
    op->done_ = true;
    op->progress_ = 1.0f;
    return op;
  }
  op->buildIndex_ = buildIndex;
  op->requestedFrame_ = Time::frameCount();
  S().async.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  int i = BuildIndexOf(name);
  if (i < 0) {
    Log::Errorf("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    op->progress_ = 1.0f;
    return op;
  }
  return LoadSceneAsync(i);
}

Scene SceneManager::GetActiveScene() { return S().active; }

void SceneManager::LoadNow(int buildIndex) {
  auto it = S().build.find(buildIndex);
  if (it == S().build.end()) return;
  Engine& e = Engine::Get();
  e.UnloadSceneObjects();
  Resources::UnloadUnusedAssets();
  // Set before the builder runs, so code that asks for the active scene while objects are built or
  // woken gets the new one.
  S().active = {it->second.name, buildIndex};
  {
    CreationBatch batch;
    if (it->second.build) it->second.build();
  }
  Log::Infof("Scene loaded: {} ({})", it->second.name, buildIndex);
  sceneLoaded.Raise(S().active);
}

void SceneManager::ProcessPendingLoads() {
  auto& s = S();
  // Background loads "finish loading" one frame after the request and then wait for activation.
  for (size_t i = 0; i < s.async.size(); ++i) {
    auto op = s.async[i];
    // A load requested in frame 10 is passed over while the count is still 10 and goes on from
    // frame 11.
    if (Time::frameCount() <= op->requestedFrame_) continue;
    op->progress_ = 0.9f;
    // A load that is held back stays listed but does not block later ones in the list.
    if (!op->allowSceneActivation) continue;
    // Removed before LoadNow, since code run by the load may itself append to this list; the local
    // op keeps the handle alive.
    s.async.erase(s.async.begin() + static_cast<long>(i));
    s.pendingLoad = -1;  // the activated background load wins over an older direct request
    LoadNow(op->buildIndex_);
    op->progress_ = 1.0f;
    op->done_ = true;
    return;  // one scene change per frame
  }
  if (s.pendingLoad >= 0) {
    int index = s.pendingLoad;
    // Emptied first, so that a LoadScene called while the new scene loads is kept for the next
    // pass instead of being wiped.
    s.pendingLoad = -1;
    LoadNow(index);
  }
}

void SceneManager::Clear() {
  S() = SceneState{};
  sceneLoaded.Clear();
}

}  // namespace engine
