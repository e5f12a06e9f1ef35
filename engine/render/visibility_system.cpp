#include "engine/render/visibility_system.h"

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

struct CameraView {
  const Camera* camera;
  Frustum frustum;
};

bool Drawn(const MeshRenderer& r) { return r.isActiveAndEnabled(); }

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

void VisibilitySystem::Cull() {
  std::vector<CameraView> views;
  for (const Camera* c : Camera::All())
    if (c->isActiveAndEnabled()) views.push_back({c, Frustum::FromMatrix(c->viewProjection(c->aspect()))});

  // Decide every renderer first, then call out, so callbacks cannot disturb the pass.
  std::vector<std::pair<Ref<MeshRenderer>, bool>> changes;
  for (MeshRenderer* r : MeshRenderer::All()) {
    bool seen = false;
    if (Drawn(*r) && !views.empty()) {
      Bounds b = r->bounds();
      int layer = r->gameObject().layer();
      for (const CameraView& v : views)
        if ((seen = v.camera->Sees(layer, b, v.frustum))) break;
    }
    if (seen != r->visible_) {
      r->visible_ = seen;
      changes.emplace_back(r, seen);
    }
  }
  for (auto& [ref, visible] : changes)
    if (MeshRenderer* r = ref.get()) Notify(*r, visible);
}

}  // namespace engine
