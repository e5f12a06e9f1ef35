#include "engine/render/visibility_system.h"

#include <vector>

#include "engine/core/scene_order.h"
#include "engine/core/worker_pool.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

struct Pass {
  uint64_t count = 0;
  std::vector<Camera::View> views;  // the enabled cameras' at the last pass
  // The renderers the pass tests, in creation order; gathered again when renderers or
  // components come or go.
  std::vector<MeshRenderer*> listened;
  uint64_t listenedRegistry = ~0ull, listenedScene = ~0ull;
  std::vector<uint8_t> seen;  // per listened renderer, this pass
};

Pass& LastPass() {
  static Pass pass;
  return pass;
}

bool Drawn(const MeshRenderer& r) { return r.isActiveAndEnabled(); }

bool SeenIn(const Bounds& b, int layer, const std::vector<Camera::View>& views) {
  for (const Camera::View& v : views)
    if (v.Sees(layer, b)) return true;
  return false;
}

bool Seen(const MeshRenderer& r, const std::vector<Camera::View>& views) {
  if (!Drawn(r) || views.empty()) return false;
  return SeenIn(r.bounds(), r.gameObject().layer(), views);
}

// The same answer from a worker thread: nothing is kept in the transforms.
bool SeenReadOnly(const MeshRenderer& r, const std::vector<Camera::View>& views) {
  if (!Drawn(r) || views.empty()) return false;
  return SeenIn(r.localBounds().Transformed(r.transform().localToWorldMatrixReadOnly()), r.gameObject().layer(), views);
}

constexpr int kCullGrain = 256;  // renderers per worker chunk

// The listened renderers, their objects and transforms lie far apart: each is asked for a few
// renderers ahead of its test (each stage reading a pointer the one before fetched), so their
// cache misses overlap instead of queueing.
void FetchAhead(const std::vector<MeshRenderer*>& list, size_t i) {
  constexpr size_t kRenderer = 9, kObject = 6, kTransform = 3;
  const size_t n = list.size();
  if (i + kRenderer < n) {
    const MeshRenderer* r = list[i + kRenderer];
    __builtin_prefetch(r);
    __builtin_prefetch(&r->shape);
  }
  if (i + kObject < n) __builtin_prefetch(&list[i + kObject]->gameObject());
  if (i + kTransform < n) list[i + kTransform]->transform().Prefetch();
}

void Notify(MeshRenderer& r, bool visible) {
  // Callbacks may add components or switch objects; walk a snapshot.
  std::vector<Ref<Component>> targets;
  for (auto& c : r.gameObject().components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (visible) c->OnBecameVisible();
    else c->OnBecameInvisible();
  }
}

}  // namespace

void VisibilitySystem::Install() {
  static VisibilitySystem system;
  Engine::Get().AddSystem(&system);
}

uint64_t VisibilitySystem::passes() { return LastPass().count; }

bool VisibilitySystem::Listened(const MeshRenderer& r) {
  return (r.gameObject().componentCallbacks() & detail::kCbVisibility) != 0;
}

bool VisibilitySystem::SeenAtLastPass(const MeshRenderer& r) { return Seen(r, LastPass().views); }

void VisibilitySystem::Cull() {
  Pass& pass = LastPass();
  ++pass.count;
  pass.views.clear();
  for (const Camera* c : Camera::All())
    if (c->isActiveAndEnabled()) pass.views.push_back(c->ViewFor(c->aspect()));

  if (pass.listenedRegistry != MeshRenderer::registryVersion() || pass.listenedScene != detail::sceneStateEpoch()) {
    pass.listened.clear();
    for (MeshRenderer* r : MeshRenderer::All())
      if (Listened(*r)) pass.listened.push_back(r);
    pass.listenedRegistry = MeshRenderer::registryVersion();
    pass.listenedScene = detail::sceneStateEpoch();
  }

  // Decide every renderer first, then call out in list order, so callbacks cannot disturb the
  // pass. With workers each tests its own renderers and keeps nothing in the transforms; alone,
  // the kept world matrices are used and refreshed (the same answers, bit for bit).
  const std::vector<MeshRenderer*>& list = pass.listened;
  pass.seen.resize(list.size());
  WorkerPool& pool = WorkerPool::Get();
  if (pool.threads() > 1) {
    pool.ParallelFor(static_cast<int>(list.size()), kCullGrain, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) {
        FetchAhead(list, size_t(i));
        pass.seen[size_t(i)] = SeenReadOnly(*list[size_t(i)], pass.views);
      }
    });
  } else {
    for (size_t i = 0; i < list.size(); ++i) {
      FetchAhead(list, i);
      pass.seen[i] = Seen(*list[i], pass.views);
    }
  }
  std::vector<std::pair<Ref<MeshRenderer>, bool>> changes;
  for (size_t i = 0; i < list.size(); ++i) {
    MeshRenderer* r = list[i];
    const bool seen = pass.seen[i] != 0;
    if (seen != r->visible_) {
      r->visible_ = seen;
      changes.emplace_back(r, seen);
    }
  }
  for (auto& [ref, visible] : changes)
    if (MeshRenderer* r = ref.get()) Notify(*r, visible);
}

}  // namespace engine
