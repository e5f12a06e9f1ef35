/*
 * Runs the frame loop and carries each component through its life: attach, wake, activate, start,
 * and on the way out deactivate, OnDestroy, unlisting and freeing. objects_ owns the objects,
 * while roots_ and the callback lists hold raw pointers that must be dropped before the object is
 * freed. User callbacks can add, disable or destroy things mid-walk, so loops here work on swapped
 * or copied vectors, go by index, or mark entries and remove them later. Delayed calls, coroutines
 * and scheduled destroys carry a liveness record, which is checked before the raw pointer beside
 * it is used.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene_order.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Each callback list has its own entry in a component's slots_, which holds the component's index
// in that list, so removal needs no search.
constexpr int kSlotUpdate = 0, kSlotLate = 1, kSlotFixed = 2, kSlotPause = 3;

Engine*& Instance() {
  static Engine* e = nullptr;
  return e;
}

bool InvokeLater(const auto& a, const auto& b) {  // heap order: earliest due, then oldest
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

// ---- CallbackList ------------------------------------------------------------------------

void CallbackList::Add(Component* c, int slot) {
  // Compact needs the slot number to rewrite indexes, so a list must be used with the same slot
  // throughout.
  slot_ = slot;
  c->slots_[slot] = static_cast<int>(items_.size());
  items_.push_back(c);
}

// Leaves a null in place of the component, because Run may be walking items_ by index. The
// outermost Run compacts when it ends; outside a run it happens at once.
void CallbackList::Remove(Component* c, int slot) {
  int i = c->slots_[slot];
  // A negative slot means the component is not in this list, so teardown can call Remove on all
  // four lists without checking which ones it joined.
  if (i < 0) return;
  items_[static_cast<size_t>(i)] = nullptr;
  c->slots_[slot] = -1;
  ++holes_;
  if (!running_) Compact();
}

// Closes the holes and keeps the call order. [A, null, B] becomes [A, B], and B's stored slot goes
// from 2 to 1.
void CallbackList::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < items_.size(); ++r) {
    if (!items_[r]) continue;
    items_[r]->slots_[slot_] = static_cast<int>(w);
    items_[w++] = items_[r];
  }
  items_.resize(w);
  holes_ = 0;
}

// ---- Engine: instance and frame ----------------------------------------------------------

Engine::Engine() = default;

// Coroutine frames go first, while their owners still exist. Then the links between transforms are
// cut on all objects before any is freed, so none is left pointing at a neighbour freed earlier.
// OnDestroy is not sent from here.
Engine::~Engine() {
  for (auto& c : coroutines_)
    if (c.handle) c.handle.destroy();
  coroutines_.clear();
  for (auto& o : objects_) {
    o->transform_->children_.clear();
    o->transform_->followedChildren_.clear();
    o->transform_->parent_ = nullptr;
  }
  objects_.clear();
}

Engine& Engine::Get() {
  if (!Instance()) Instance() = new Engine();
  return *Instance();
}

void Engine::Reset() {
  Engine& e = Get();
  e.destroys_.clear();
  // A copy, because DestroyObjectTree takes each root out of roots_.
  std::vector<GameObject*> roots = e.roots_;
  for (GameObject* r : roots) e.DestroyObjectTree(r);
  // Cleared after the objects, since OnDisable and OnDestroy handlers may have queued more calls
  // during the teardown.
  e.invokes_.clear();
  // The sweep records sequences of dead owners as stopped in the state shared with their
  // CoroutineHandle before it destroys the frames.
  e.SweepCoroutines();
  for (auto& c : e.coroutines_) c.handle.destroy();
  e.coroutines_.clear();
  e.startPending_.clear();
  e.batchPending_.clear();
  e.batchDepth_ = 0;
  e.quitRequested = false;
  MainThread::Clear();
  Application::Reset();
  Time::Reset();
}

void Engine::AddSystem(System* s) {
  // Adding a system twice has no effect. The stable sort keeps systems of equal order() in the
  // order they were added, and order() is read only here, so a later change waits for the next
  // added system.
  if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  systems_.push_back(s);
  std::stable_sort(systems_.begin(), systems_.end(), [](System* a, System* b) { return a->order() < b->order(); });
}

void Engine::RemoveSystem(System* s) { std::erase(systems_, s); }

void Engine::Frame(float unscaledDt) {
  Time::State& t = Time::state();
  t.unscaledDeltaTime = unscaledDt;
  t.unscaledTime += unscaledDt;
  t.realtime += unscaledDt;
  ++t.frameCount;
  MainThread::RunPending(t.unscaledTime);  // may pause or resume the application
  // The clamp comes before the scale: a long frame yields at most kMaximumDeltaTime * timeScale.
  // With a frame of 0.02 under the cap and a timeScale of 0.5, deltaTime is 0.01.
  t.deltaTime = Application::isPaused() ? 0.0f : std::min(unscaledDt, Time::kMaximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  // Each stage walks a copy, so systems may be added or removed from inside a call. One removed
  // midway is still called in that stage and must stay alive until it ends.
  for (System* s : std::vector<System*>(systems_)) s->EarlyUpdate();
  RunStarts();
  RunFixedSteps();
  update_.Run([this](Component* c) {
    // Catches components activated after RunStarts, so Start still precedes their first Update.
    // Start may disable its own component, hence the second look at runnable_.
    if (!c->started_) { c->started_ = true; c->Start(); if (!c->runnable_) return; }
    c->Update();
  });
  RunInvokes();
  RunCoroutines();
  for (System* s : std::vector<System*>(systems_)) s->AfterUpdate(t.deltaTime);
  lateUpdate_.Run([this](Component* c) {
    if (!c->started_) { c->started_ = true; c->Start(); if (!c->runnable_) return; }
    c->LateUpdate();
  });
  // Destroys wait until after LateUpdate, so an object passed to Destroy earlier in the frame
  // stays usable through the remaining callbacks.
  RunDestroys();
  SceneManager::ProcessPendingLoads();
  for (System* s : std::vector<System*>(systems_)) s->Render();
}

void Engine::BroadcastApplicationPause(bool paused) {
  applicationPause_.Run([paused](Component* c) { c->OnApplicationPause(paused); });
}

// Swapping the queue out lets Start activate other components without disturbing this walk. A
// component disabled before its turn is dropped, and ActivateComponent queues it again when it is
// enabled. One queued twice starts once, thanks to started_.
void Engine::RunStarts() {
  std::vector<Ref<Component>> pending;
  pending.swap(startPending_);
  for (auto& r : pending) {
    Component* c = r.get();
    if (c && c->runnable_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunFixedSteps() {
  Time::State& t = Time::state();
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
  // 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
  while (t.fixedAccumulator >= Time::kFixedDeltaTime - 1e-7 && steps < Time::kMaxFixedStepsPerFrame) {
    t.fixedAccumulator -= Time::kFixedDeltaTime;
    t.fixedTime += Time::kFixedDeltaTime;
    // Stays set through both FixedUpdate and the systems' FixedStep, so code called from either
    // can tell it is inside a fixed step.
    t.inFixedStep = true;
    fixedUpdate_.Run([](Component* c) {
      if (!c->started_) { c->started_ = true; c->Start(); if (!c->runnable_) return; }
      c->FixedUpdate();
    });
    for (System* s : std::vector<System*>(systems_)) s->FixedStep(Time::kFixedDeltaTime);
    t.inFixedStep = false;
    ++steps;
  }
  // Only a backlog of more than one whole step is dropped; a smaller remainder carries over as
  // usual.
  if (steps == Time::kMaxFixedStepsPerFrame && t.fixedAccumulator > Time::kFixedDeltaTime)
    t.fixedAccumulator = 0;  // far behind: drop the backlog rather than spiral
}

// ---- objects and lifecycle ---------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name) {
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  // The object's place in objects_, which FreeObject relies on to remove it without a search.
  raw->registryIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  // The Transform is attached before anything else, so it is the first component, and a new object
  // starts as a root.
  raw->transform_ = raw->AddComponent<Transform>();
  RootAdded(raw);
  return raw;
}

void Engine::RootAdded(GameObject* go, int index) {
  detail::HierarchyChanged();
  // With three roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(go);
  else roots_.insert(roots_.begin() + index, go);
}

void Engine::RootRemoved(GameObject* go) {
  detail::HierarchyChanged();
  std::erase(roots_, go);
}

// A component joins only the lists for callbacks in its mask. It is listed even while inactive,
// since Run skips whatever is not runnable_.
void Engine::ComponentAttached(Component* c) {
  detail::SceneStateChanged();
  if (c->callbacks_ & detail::kCbUpdate) update_.Add(c, kSlotUpdate);
  if (c->callbacks_ & detail::kCbLateUpdate) lateUpdate_.Add(c, kSlotLate);
  if (c->callbacks_ & detail::kCbFixedUpdate) fixedUpdate_.Add(c, kSlotFixed);
  if (c->callbacks_ & detail::kCbApplicationPause) applicationPause_.Add(c, kSlotPause);
  // Inside a batch Awake is held back until EndBatch, so the whole group exists before the first
  // Awake runs.
  if (inBatch()) {
    batchPending_.emplace_back(c);
    return;
  }
  if (c->gameObject_->activeInHierarchy_) WakeComponent(c);
}

// Awake runs once per component; the flag is set before the call so that a nested activation
// cannot repeat it. On an inactive object this waits until the object is first activated.
void Engine::WakeComponent(Component* c) {
  if (c->awoken_ || c->destroying_) return;
  c->awoken_ = true;
  Ref<Component> alive(c);
  c->Awake();
  // Awake may have destroyed or disabled the component or switched its object off, so every
  // condition is read afresh.
  if (alive && !c->destroying_ && c->enabled_ && c->gameObject_->activeInHierarchy_) ActivateComponent(c);
}

// runnable_ pairs OnEnable with OnDisable: each is sent only when the flag flips, and it flips
// before the call so a nested request returns early.
void Engine::ActivateComponent(Component* c) {
  if (c->runnable_) return;
  c->runnable_ = true;
  detail::SceneStateChanged();
  c->OnEnable();
  if (!c->started_) startPending_.emplace_back(c);
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->runnable_) return;
  c->runnable_ = false;
  detail::SceneStateChanged();
  c->OnDisable();
}

void Engine::ComponentEnabledChanged(Component* c) {
  // Before Awake there is nothing to switch: WakeComponent reads enabled_ itself when the time
  // comes.
  if (!c->awoken_ || c->destroying_) return;
  if (c->enabled_ && c->gameObject_->activeInHierarchy_) ActivateComponent(c);
  else DeactivateComponent(c);
}

void Engine::ObjectActivationChanged(GameObject& go) {
  // Called for one object whose activeInHierarchy just changed.
  Ref<GameObject> alive(&go);
  // Walks by index and rechecks the object each time, because the callbacks may add components or
  // destroy the object.
  for (size_t i = 0; alive && i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroying_) continue;
    if (go.activeInHierarchy_) {
      if (!c->awoken_) {
        if (!inBatch()) WakeComponent(c);
      } else if (c->enabled_) {
        ActivateComponent(c);
      }
    } else {
      DeactivateComponent(c);
      // Deactivating the object ends its coroutines for good, whereas disabling just the component
      // leaves them running. Delayed calls stay queued, but RunInvokes does not deliver them while
      // the owner is inactive.
      if (auto* b = dynamic_cast<Behaviour*>(c)) StopCoroutines(b, nullptr);
    }
  }
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
  // Batches nest, and only the outermost end wakes the components. Those on inactive objects are
  // dropped here and wake through ObjectActivationChanged instead.
  if (--batchDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  pending.swap(batchPending_);
  for (auto& r : pending)
    if (Component* c = r.get())
      if (c->gameObject_->activeInHierarchy_) WakeComponent(c);
}

// ---- destruction -------------------------------------------------------------------------

void Engine::ScheduleDestroy(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Warning("Can't destroy Transform component; destroy the GameObject instead");
    return;
  }
  // Due in game time, so a pause holds it: a delay of 2.5 asked at time 10 falls due at 12.5. A
  // negative delay counts as 0. The liveness record shows later whether obj was freed in the
  // meantime.
  destroys_.push_back({obj, obj->liveness(), Time::state().time + std::max(0.0f, delay)});
}

void Engine::RunDestroys() {
  // OnDestroy may schedule further destroys that are due at once, so passes repeat until none is
  // left. The cap stops an endless chain, and what remains waits for the next call.
  for (int guard = 0; guard < 64; ++guard) {
    double now = Time::state().time;
    std::vector<PendingDestroy> due;
    std::erase_if(destroys_, [&](const PendingDestroy& d) {
      if (!d.life->alive) return true;
      if (d.due > now + 1e-9) return false;
      due.push_back(d);
      return true;
    });
    if (due.empty()) return;
    // An earlier entry may have taken this one with it, such as a parent and then its child, so
    // liveness is tested again.
    for (auto& d : due)
      if (d.life->alive) DestroyNow(d.obj);
  }
}

void Engine::DestroyNow(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyObjectTree(go);
  else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) return;
    DestroyComponent(c);
  }
}

// Order matters: the flag blocks re-entry, OnDisable precedes OnDestroy, and OnDestroy goes only
// to components that had Awake. The lists let go of the pointer before the erase frees it.
void Engine::DestroyComponent(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  detail::SceneStateChanged();
  DeactivateComponent(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    StopCoroutines(b, nullptr);
    CancelInvokes(b, nullptr);
  }
  if (c->awoken_) c->OnDestroy();
  update_.Remove(c, kSlotUpdate);
  lateUpdate_.Remove(c, kSlotLate);
  fixedUpdate_.Remove(c, kSlotFixed);
  applicationPause_.Remove(c, kSlotPause);
  GameObject* go = c->gameObject_;
  auto it = std::find_if(go->components_.begin(), go->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != go->components_.end()) go->components_.erase(it);  // frees it
  detail::SceneStateChanged();
}

// Gathers parents before their children.
static void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->transform().children()) CollectTree(&ch->gameObject(), out);
}

void Engine::DestroyObjectTree(GameObject* root) {
  if (root->destroying_) return;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  // The whole tree is marked before any callback runs, so a handler that destroys an object inside
  // it returns at the guard instead of starting a second teardown.
  for (GameObject* go : tree) go->destroying_ = true;
  detail::SceneStateChanged();
  // Every component in the tree gets OnDisable before the first OnDestroy is sent in the next
  // pass.
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      DeactivateComponent(c);
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopCoroutines(b, nullptr);
        CancelInvokes(b, nullptr);
      }
    }
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (c->destroying_) continue;
      c->destroying_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  // Detach the root; the subtree goes with it.
  if (Transform* p = root->transform_->parent_) {
    detail::HierarchyChanged();
    std::erase(p->children_, root->transform_);
    p->RefreshFollowedChildren();
  } else {
    RootRemoved(root);
  }
  // Goes through Refs, so an object already gone by now is skipped.
  for (auto& r : refs)
    if (GameObject* go = r.get()) FreeObject(go);
}

void Engine::FreeObject(GameObject* go) {
  detail::SceneStateChanged();
  for (auto& c : go->components_) {
    update_.Remove(c.get(), kSlotUpdate);
    lateUpdate_.Remove(c.get(), kSlotLate);
    fixedUpdate_.Remove(c.get(), kSlotFixed);
    applicationPause_.Remove(c.get(), kSlotPause);
  }
  if (!go->transform_->children_.empty()) detail::HierarchyChanged();
  go->transform_->children_.clear();
  go->transform_->followedChildren_.clear();
  size_t i = go->registryIndex_;
  // Ownership is taken out first, so destructors run only once the registry is consistent again.
  // Freeing index 1 of five moves the object at 4 into 1 and updates its registryIndex_.
  std::unique_ptr<GameObject> owned = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->registryIndex_ = i;
  }
  objects_.pop_back();
  // `owned` goes out of scope: components die (their Refs read absent), then the object.
}

void Engine::UnloadSceneObjects() {
  std::vector<GameObject*> roots = roots_;
  // Only the root's flag counts, so a tree is kept or destroyed as a whole.
  for (GameObject* r : roots)
    if (!r->persistent_) DestroyObjectTree(r);
  for (System* s : std::vector<System*>(systems_)) s->OnSceneUnloaded();
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, const std::string& name, float delay, float rate) {
  // A rate of zero or less means a single call. The sequence number makes calls with the same due
  // time run in the order they were scheduled.
  invokes_.push_back({owner, owner->liveness(), name, Time::state().time + std::max(0.0f, delay), rate,
                      invokeSeq_++, false});
  std::push_heap(invokes_.begin(), invokes_.end(), [](auto& a, auto& b) { return InvokeLater(a, b); });
}

// Entries are only marked, since taking one from the middle would break the heap. The call in
// progress has already left the heap, so it is cancelled through running_. A null name matches all
// of the owner's calls.
void Engine::CancelInvokes(const Behaviour* owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
  if (running_.owner == owner && (!name || running_.name == *name)) running_.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour* owner, const std::string* name) const {
  // Liveness is checked as well as the pointer, because a new behaviour may sit at a dead one's
  // address.
  for (auto& e : invokes_)
    if (!e.cancelled && e.life->alive && e.owner == owner && (!name || e.name == *name)) return true;
  return false;
}

void Engine::RunInvokes() {
  auto later = [](auto& a, auto& b) { return InvokeLater(a, b); };
  double now = Time::state().time;
  uint64_t seqLimit = invokeSeq_;  // calls scheduled while running wait for the next frame
  std::vector<InvokeEntry> deferred;
  while (!invokes_.empty() && invokes_.front().due <= now + 1e-9) {
    std::pop_heap(invokes_.begin(), invokes_.end(), later);
    InvokeEntry e = std::move(invokes_.back());
    invokes_.pop_back();
    if (e.cancelled || !e.life->alive) continue;
    // If invokeSeq_ is 7 on entry, a zero-delay call made by a handler gets 7 and is put aside.
    // Without this, a handler that reschedules itself could keep the loop going forever.
    if (e.seq >= seqLimit) {
      deferred.push_back(std::move(e));
      continue;
    }
    // While the owner is disabled a due call is skipped, not postponed: a single call is lost, a
    // repeating one moves on to its next time.
    if (e.owner->isActiveAndEnabled()) {
      running_ = {e.owner, nullptr, e.name, 0, 0, 0, false};
      if (!e.owner->ReceiveMessage(e.name, {}))
        Log::Infof("Trying to Invoke method: {} couldn't be called.", e.name);
      e.cancelled = running_.cancelled;
      running_ = {};
    }
    if (e.rate > 0 && !e.cancelled && e.life->alive) {
      e.due += e.rate;
      // Missed repeats are not made up. Due at 1.0 with rate 0.5, a call made at 1.2 repeats at
      // 1.5, but one made at 3.0 repeats at 3.5.
      if (e.due <= now) e.due = now + e.rate;
      e.seq = invokeSeq_++;
      deferred.push_back(std::move(e));
    }
  }
  for (auto& d : deferred) {
    invokes_.push_back(std::move(d));
    std::push_heap(invokes_.begin(), invokes_.end(), later);
  }
  // Cancelled entries otherwise leave only when due, so distant ones could pile up. Of 100
  // entries, 49 live ones trigger the purge and 50 do not. Erasing breaks the heap order, so it is
  // rebuilt.
  if (invokes_.size() > 64) {  // drop cancelled entries now and then
    size_t live = std::count_if(invokes_.begin(), invokes_.end(), [](auto& e) { return !e.cancelled && e.life->alive; });
    if (live * 2 < invokes_.size()) {
      std::erase_if(invokes_, [](auto& e) { return e.cancelled || !e.life->alive; });
      std::make_heap(invokes_.begin(), invokes_.end(), later);
    }
  }
}

// ---- timed sequences ---------------------------------------------------------------------

CoroutineHandle Engine::StartCoroutine(Behaviour* owner, Coroutine co) {
  // From here the engine owns the frame and must destroy it on every path.
  Coroutine::Handle h = co.release();
  if (!h) return {};
  if (!owner->gameObject().activeInHierarchy()) {
    Log::Infof("Coroutine couldn't be started because the game object '{}' is inactive!", owner->name());
    h.destroy();
    return {};
  }
  auto state = h.promise().state;
  // Listed before the first resume, so StopCoroutines can find it while it runs. The body runs at
  // once, up to its first wait.
  coroutines_.push_back({owner, owner->liveness(), h});
  ++resumingDepth_;
  h.resume();
  --resumingDepth_;
  if (h.done()) state->done = true;
  if (resumingDepth_ == 0 && (state->done || state->stopped)) SweepCoroutines();
  return CoroutineHandle(state);
}

// Only sets the flag, because the sequence may be the one now running; its frame is freed by a
// later sweep. A null `only` stops all of the owner's sequences.
void Engine::StopCoroutines(const Behaviour* owner, const detail::CoroutineState* only) {
  for (auto& c : coroutines_)
    if (c.owner == owner && (!only || c.handle.promise().state.get() == only)) c.handle.promise().state->stopped = true;
}

void Engine::RunCoroutines() {
  Time::State& t = Time::state();
  // The count is fixed here: a sequence started during the walk has already run to its first wait
  // and is next looked at in the following frame.
  size_t n = coroutines_.size();
  for (size_t i = 0; i < n; ++i) {
    Coroutine::Handle h = coroutines_[i].handle;
    auto& p = h.promise();
    if (p.state->stopped || p.state->done || !coroutines_[i].life->alive) continue;
    bool ready = false;
    // Game-time waits stand still during a pause, real-time ones do not. A NextFrame wait recorded
    // at frame 10 is ready from frame 11, and an empty predicate counts as met.
    switch (p.wait) {
      case detail::WaitKind::None: ready = true; break;
      case detail::WaitKind::GameTime: ready = t.time >= p.until - 1e-9; break;
      case detail::WaitKind::RealTime: ready = t.realtime >= p.until - 1e-9; break;
      case detail::WaitKind::NextFrame: ready = t.frameCount > p.frame; break;
      case detail::WaitKind::Until: ready = !p.pred || p.pred(); break;
    }
    if (!ready) continue;
    // The old wait is cleared before resuming, so only what the body awaits next decides when it
    // continues.
    p.wait = detail::WaitKind::None;
    p.pred = nullptr;
    ++resumingDepth_;
    h.resume();
    --resumingDepth_;
    if (h.done()) h.promise().state->done = true;
  }
  SweepCoroutines();
}

void Engine::SweepCoroutines() {
  // While any sequence is being resumed its frame is in use, so freeing waits for the outermost
  // resume to finish.
  if (resumingDepth_ > 0) return;
  std::erase_if(coroutines_, [](CoroutineEntry& c) {
    auto& s = *c.handle.promise().state;
    if (s.done || s.stopped || !c.life->alive) {
      // A sequence cut short, by a stop or by its owner's death, ends as stopped; one that ran to
      // its end does not become so here. Written before destroy, since the state is reached
      // through the frame.
      s.stopped = s.stopped || !s.done;
      c.handle.destroy();
      return true;
    }
    return false;
  });
}

}  // namespace engine
