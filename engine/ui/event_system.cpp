#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/scene_order.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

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
      p.pressed = underObj;
      if (under) under->OnPointerDown(e);
    } else if (down && p.down) {
      if (auto* h = HandlerOf(p.pressed)) h->OnDrag(e);
    } else if (!down && p.down) {
      if (auto* h = HandlerOf(p.pressed)) {
        h->OnPointerUp(e);
        if (p.pressed && p.pressed == underObj) h->OnPointerClick(e);
      }
      p.pressed.reset();
    }
    p.down = down;
  }
};

void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
  if (!go.activeInHierarchy()) return;
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      if (g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* ch : go.transform().children()) CollectGraphics(ch->gameObject(), out);
}

}  // namespace

std::vector<Graphic*> EventSystem::DrawOrder() {
  std::vector<Canvas*> canvases;
  // Root canvases only (a canvas nested in another draws with its parent), from the canvases
  // that exist rather than a walk of the scene, put in scene order.
  for (Canvas* c : Canvas::All()) {
    GameObject& go = c->gameObject();
    if (!go.activeInHierarchy() || !c->isActiveAndEnabled() || go.GetComponent<Canvas>() != c) continue;
    Transform* parent = go.transform().parent();
    if (parent && Canvas::Of(parent->gameObject())) continue;
    canvases.push_back(c);
  }
  std::sort(canvases.begin(), canvases.end(),
            [](Canvas* a, Canvas* b) { return SceneOrderBefore(a->gameObject(), b->gameObject()); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (Canvas* c : canvases) CollectGraphics(c->gameObject(), out);
  return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 point) {
  std::vector<Graphic*> order = DrawOrder();
  std::vector<Graphic*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    if (!CanvasGroup::EffectiveBlocksRaycasts(g->gameObject())) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (rt && rt->ScreenRect().Contains(point)) hits.push_back(g);
  }
  return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 point) {
  auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front();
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
