// The engine: owns every object, runs the frame loop and the systems (physics, navigation,
// animation, audio, rendering) that plug into it.
//
// One frame, in this order:
//   1. time advances: unscaled time first, then what workers posted for the main thread runs
//      (MainThread, main_thread.h), then game time (scaled by timeScale, clamped to
//      kMaximumDeltaTime; held while the application is paused, application.h)
//   2. systems' EarlyUpdate (input sources write the input state)
//   3. Start for components not yet started
//   4. fixed steps while the accumulator allows: FixedUpdate, then systems' FixedStep
//      (physics step and its trigger/collision callbacks)
//   5. Update
//   6. delayed calls (Invoke) and timed sequences (coroutines)
//   7. systems' AfterUpdate (navigation agents, animation, tweens, audio)
//   8. LateUpdate
//   9. pending destroys
//  10. pending scene loads
//  11. systems' Render (desktop only)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// A subsystem that hooks into the frame loop. Lower `order` runs first within a stage.
class System {
 public:
  virtual ~System() = default;
  virtual int order() const { return 0; }
  virtual void EarlyUpdate() {}
  virtual void FixedStep(float dt) {}
  virtual void AfterUpdate(float dt) {}
  virtual void Render() {}
  virtual void OnSceneUnloaded() {}  // after the old scene's objects are gone
};

class CallbackList {
 public:
  void Add(Component* c, int slot);
  void Remove(Component* c, int slot);
  template <class F>
  void Run(F&& call) {
    size_t n = items_.size();  // components added while running wait for the next frame
    ++running_;
    for (size_t i = 0; i < n; ++i) {
      Component* c = items_[i];
      if (c && c->runnable_) call(c);
    }
    --running_;
    if (holes_ && !running_) Compact();
  }
  size_t size() const { return items_.size(); }

 private:
  void Compact();
  std::vector<Component*> items_;
  int slot_ = 0;
  size_t holes_ = 0;
  int running_ = 0;
  friend class Engine;
};

class Engine {
 public:
  static Engine& Get();
  // Destroys every object, system state, pending call and sequence; time restarts at 0.
  static void Reset();

  void Frame(float unscaledDeltaTime);

  void AddSystem(System* s);  // not owned
  void RemoveSystem(System* s);

  // Object registry.
  GameObject* CreateObject(std::string name);
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Lifecycle plumbing used by GameObject/Component/Transform.
  void ComponentAttached(Component* c);
  void ObjectActivationChanged(GameObject& go);
  void ComponentEnabledChanged(Component* c);
  void ScheduleDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void RootAdded(GameObject* go, int index = -1);
  void RootRemoved(GameObject* go);
  void BeginBatch();
  void EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }

  // Scenes: destroy every non-persistent object at once.
  void UnloadSceneObjects();
  void RunDestroys();

  // Delayed calls and timed sequences.
  void ScheduleInvoke(Behaviour* owner, const std::string& name, float delay, float rate);
  void CancelInvokes(const Behaviour* owner, const std::string* name);
  bool HasInvoke(const Behaviour* owner, const std::string* name) const;
  CoroutineHandle StartCoroutine(Behaviour* owner, Coroutine co);
  void StopCoroutines(const Behaviour* owner, const detail::CoroutineState* only);
  size_t coroutineCount() const { return coroutines_.size(); }
  size_t invokeCount() const { return invokes_.size(); }

  // OnApplicationPause on every running component that overrides it (Application::SetPaused).
  void BroadcastApplicationPause(bool paused);

  bool quitRequested = false;

  Engine();
  ~Engine();

 private:
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void WakeComponent(Component* c);
  void RefreshRunnable(Component* c);
  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunCoroutines();
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  void FreeObject(GameObject* go);
  void SweepCoroutines();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<System*> systems_;
  CallbackList update_, lateUpdate_, fixedUpdate_, applicationPause_;
  std::vector<Ref<Component>> startPending_;
  int batchDepth_ = 0;
  std::vector<Ref<Component>> batchPending_;

  struct PendingDestroy {
    Object* obj;
    std::shared_ptr<detail::Liveness> life;
    double due;  // game time
  };
  std::vector<PendingDestroy> destroys_;

  struct InvokeEntry {
    Behaviour* owner;
    std::shared_ptr<detail::Liveness> life;
    std::string name;
    double due;
    float rate;  // < 0: once
    uint64_t seq;
    bool cancelled;
  };
  std::vector<InvokeEntry> invokes_;  // a min-heap on (due, seq)
  InvokeEntry running_{};             // the call being made, so it can cancel its own repeat
  uint64_t invokeSeq_ = 0;

  struct CoroutineEntry {
    Behaviour* owner;
    std::shared_ptr<detail::Liveness> life;
    Coroutine::Handle handle;
  };
  std::vector<CoroutineEntry> coroutines_;
  int resumingDepth_ = 0;
};

}  // namespace engine
