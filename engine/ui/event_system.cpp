/*
 * Turns the primary mouse button and position into pointer events, and answers which graphics lie
 * under a point. Each early update casts a ray, climbs from the top graphic to its handler, then
 * sends hover changes before press, drag or release events, with the pointer's state carried
 * between frames in P(). Draw order and ray casts share one cache, which CurrentCache() checks on
 * every query and rebuilds when the scene state or a root canvas's sorting order has changed.
 * Targets refer to slices of the cache's arrays, so these are refilled together.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/scene_order.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// PointerHandler is not a base of Component, so dynamic_cast crosses from one to the other.
// Disabled components are skipped and the climb goes on: a plain image inside a button yields the
// button.
PointerHandler* HandlerFor(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) return h;
  return nullptr;
}

struct PointerState {
  bool down = false;
  Vector2 pressPos{0.0f};
  Ref<GameObject> pressed;  // the object whose handler got the press
  Ref<GameObject> hovered;
};

PointerState& P() {
  static PointerState p;
  return p;
}

Ref<GameObject> HandlerObject(PointerHandler* h) {
  if (auto* c = dynamic_cast<Component*>(h)) return Ref<GameObject>(&c->gameObject());
  return {};
}

// Looks on this object only and ignores the enabled state, so a handler switched off in mid-press
// can still receive its release.
PointerHandler* HandlerOf(const Ref<GameObject>& go) {
  GameObject* g = go.get();
  if (!g) return nullptr;
  for (auto& c : g->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get())) return h;
  return nullptr;
}

class PointerSystem final : public System {
 public:
  int order() const override { return -90; }  // right after the input source
  void EarlyUpdate() override {
    auto& p = P();
    bool down = Input::GetMouseButton(0);
    Vector2 pos = Input::mousePosition();
    PointerEvent e{0, pos, p.pressPos, {Input::GetAxis("Mouse X") * 10.0f, Input::GetAxis("Mouse Y") * 10.0f}};

    Graphic* top = EventSystem::RaycastTop(pos);
    PointerHandler* under = top ? HandlerFor(&top->gameObject()) : nullptr;
    Ref<GameObject> underObj = under ? HandlerObject(under) : Ref<GameObject>();
    if (underObj != p.hovered) {
      if (auto* h = HandlerOf(p.hovered)) h->OnPointerExit(e);
      if (under) under->OnPointerEnter(e);
      p.hovered = underObj;
    }

    if (down && !p.down) {
      p.pressPos = pos;
      e.pressPosition = pos;
      // Set even when nothing is under the pointer, so a press that starts on empty space sends no
      // drag or click when it later moves over a widget.
      p.pressed = underObj;
      if (under) under->OnPointerDown(e);
    } else if (down && p.down) {
      // Drags go to the object that took the press, wherever the pointer is now.
      if (auto* h = HandlerOf(p.pressed)) h->OnDrag(e);
    } else if (!down && p.down) {
      if (auto* h = HandlerOf(p.pressed)) {
        h->OnPointerUp(e);
        // A click needs the release over the same handler object as the press; a press that slid
        // off gets OnPointerUp alone. The reference is tested again because OnPointerUp ran in
        // between.
        if (p.pressed && p.pressed == underObj) h->OnPointerClick(e);
      }
      p.pressed.reset();
    }
    p.down = down;
  }
};

void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
  // An inactive object cuts off its whole subtree. Parents come before children and siblings keep
  // their order, so what is later in the list draws on top.
  if (!go.activeInHierarchy()) return;
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      if (g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* ch : go.transform().children()) CollectGraphics(ch->gameObject(), out);
}

// What a ray cast reads of one graphic, found once: its rect, the rects up to its canvas and
// the canvas groups up to the root. Their fields are read when asked.
struct Target {
  Graphic* graphic = nullptr;
  bool hasRect = false;
  const Canvas* canvas = nullptr;
  // Indices, not pointers, because the shared arrays grow while targets are added and may move
  // their storage.
  uint32_t chainBegin = 0, chainEnd = 0;    // in DrawCache::chains, nearest first
  uint32_t groupsBegin = 0, groupsEnd = 0;  // in DrawCache::groups, nearest first
};

// The draw order and the targets, kept while the scene state and the root canvases with
// their sorting orders stay the same (the painter and every ray cast of a frame share it).
struct DrawCache {
  uint64_t epoch = 0;
  std::vector<Canvas*> canvases;
  // sortingOrder is a plain public field, so writing it cannot raise the epoch; these copies
  // reveal the change.
  std::vector<int> sortingOrders;
  std::vector<Graphic*> order;
  std::vector<Target> targets;
  std::vector<const RectTransform*> chains;
  std::vector<const CanvasGroup*> groups;
};

DrawCache& Cache() {
  static auto* cache = new DrawCache();  // never freed, like the engine's objects
  return *cache;
}

// Root canvases only (a canvas nested in another draws with its parent), from the canvases
// that exist rather than a walk of the scene, in scene order.
std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::All()) {
    GameObject& go = c->gameObject();
    // The last test drops a second canvas on the same object, which would otherwise list its
    // graphics twice.
    if (!go.activeInHierarchy() || !c->isActiveAndEnabled() || go.GetComponent<Canvas>() != c) continue;
    Transform* parent = go.transform().parent();
    if (parent && Canvas::Of(parent->gameObject())) continue;
    canvases.push_back(c);
  }
  std::sort(canvases.begin(), canvases.end(),
            [](Canvas* a, Canvas* b) { return SceneOrderBefore(a->gameObject(), b->gameObject()); });
  return canvases;
}

bool CacheCurrent(const DrawCache& cache) {
  // Compared first, so the stored canvas pointers are followed only while the scene state they
  // came from is current.
  if (cache.epoch != detail::sceneStateEpoch()) return false;
  for (size_t i = 0; i < cache.canvases.size(); ++i)
    if (cache.canvases[i]->sortingOrder != cache.sortingOrders[i]) return false;
  return true;
}

void Rebuild(DrawCache& cache) {
  cache.canvases = RootCanvases();
  // Stable, so equal sorting orders keep scene order: A(0), B(1), C(0) becomes A, C, B, with B on
  // top.
  std::stable_sort(cache.canvases.begin(), cache.canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  cache.sortingOrders.clear();
  for (Canvas* c : cache.canvases) cache.sortingOrders.push_back(c->sortingOrder);
  cache.order.clear();
  for (Canvas* c : cache.canvases) CollectGraphics(c->gameObject(), cache.order);
  cache.targets.clear();
  cache.chains.clear();
  cache.groups.clear();
  for (Graphic* g : cache.order) {
    Target t;
    t.graphic = g;
    const GameObject& go = g->gameObject();
    if (go.GetComponent<RectTransform>()) {
      t.hasRect = true;
      t.chainBegin = static_cast<uint32_t>(cache.chains.size());
      t.canvas = RectTransform::CollectChain(go, cache.chains);
      t.chainEnd = static_cast<uint32_t>(cache.chains.size());
    }
    t.groupsBegin = static_cast<uint32_t>(cache.groups.size());
    // Disabled groups and those above an ignoring one are stored too, since ignoreParentGroups can
    // change without a rebuild; Visit sorts them out at each ray cast.
    for (const Transform* tr = &go.transform(); tr; tr = tr->parent())
      if (auto* group = tr->gameObject().GetComponent<CanvasGroup>()) cache.groups.push_back(group);
    t.groupsEnd = static_cast<uint32_t>(cache.groups.size());
    cache.targets.push_back(t);
  }
  cache.epoch = detail::sceneStateEpoch();
}

const DrawCache& CurrentCache() {
  DrawCache& cache = Cache();
  if (!CacheCurrent(cache)) Rebuild(cache);
  return cache;
}

// Whether the target takes a ray cast at the point.
bool Hit(const DrawCache& cache, const Target& t, Vector2 point) {
  // A graphic without a RectTransform is still in the draw order but cannot be hit.
  if (!t.graphic->raycastTarget || !t.hasRect) return false;
  const Rect r = RectTransform::ScreenRectOf(cache.chains.data() + t.chainBegin, t.chainEnd - t.chainBegin, t.canvas);
  return r.Contains(point) &&
         CanvasGroup::EffectiveBlocksRaycasts({cache.groups.data() + t.groupsBegin, t.groupsEnd - t.groupsBegin});
}

}  // namespace

std::vector<Graphic*> EventSystem::DrawOrder() { return CurrentCache().order; }

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 point) {
  const DrawCache& cache = CurrentCache();
  std::vector<Graphic*> hits;
  for (auto it = cache.targets.rbegin(); it != cache.targets.rend(); ++it)
    if (Hit(cache, *it, point)) hits.push_back(it->graphic);
  return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 point) {
  const DrawCache& cache = CurrentCache();
  for (auto it = cache.targets.rbegin(); it != cache.targets.rend(); ++it)
    if (Hit(cache, *it, point)) return it->graphic;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return RaycastTop(Input::mousePosition()) != nullptr; }

Button* EventSystem::FindClickableButton(std::string_view name) {
  for (GameObject* go : GameObject::FindAllNamed(name))
    if (auto* b = go->GetComponent<Button>(); b && b->IsClickable()) return b;
  return nullptr;
}

bool EventSystem::TouchReaches(const GameObject& control) {
  const auto* rt = control.GetComponent<RectTransform>();
  if (!rt || !control.activeInHierarchy()) return false;
  Graphic* top = RaycastTop(rt->ScreenRect().center());
  PointerHandler* handler = top ? HandlerFor(&top->gameObject()) : nullptr;
  // HandlerFor climbs, so a hit on a plain image inside the control counts, while a hit on a child
  // with its own handler, or a control without one, gives false.
  return handler && HandlerObject(handler).get() == &control;
}

Button* EventSystem::FindReachableButton(std::string_view name) {
  for (GameObject* go : GameObject::FindAllNamed(name))
    if (auto* b = go->GetComponent<Button>(); b && b->IsClickable() && TouchReaches(*go)) return b;
  return nullptr;
}

void EventSystem::Install() {
  static PointerSystem system;
  Input::Install();
  Engine::Get().AddSystem(&system);
}

}  // namespace engine
