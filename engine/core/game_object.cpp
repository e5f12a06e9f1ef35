#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() {
  MarkDead();
  // Components go first so their Refs read absent while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) { return Engine::Get().CreateObject(std::move(name)); }

void GameObject::Attach(std::unique_ptr<Component> c, unsigned callbacks) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->callbacks_ = callbacks;
  components_.push_back(std::move(c));
  Engine::Get().ComponentAttached(raw);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Transform* p = transform_->parent();
  RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && !destroying_) {
    Ref<GameObject> alive(this);
    if (!now) {
      // Children first so a parent's OnDisable sees them already off.
      for (Transform* ch : std::vector<Transform*>(transform_->children_))
        ch->gameObject().RefreshActiveInHierarchy(false);
      Engine::Get().ObjectActivationChanged(*this);
      return;
    }
    Engine::Get().ObjectActivationChanged(*this);
    if (!alive) return;
  }
  if (changed)
    for (Transform* ch : std::vector<Transform*>(transform_->children_))
      ch->gameObject().RefreshActiveInHierarchy(now);
}

void GameObject::DontDestroyOnLoad() {
  Transform& root = transform_->root();
  root.gameObject().persistent_ = true;
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy_) return false;
  bool any = false;
  Ref<GameObject> alive(this);
  for (size_t i = 0; alive && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroying_ && c->ReceiveMessage(name, arg)) any = true;
  }
  return any;
}

bool GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
  bool any = SendMessage(name, arg);
  for (Transform* ch : std::vector<Transform*>(transform_->children_)) {
    Ref<Transform> alive(ch);
    if (alive && ch->gameObject().BroadcastMessage(name, arg)) any = true;
  }
  return any;
}

static void Walk(GameObject& go, const std::function<void(GameObject&)>& fn) {
  fn(go);
  for (Transform* ch : go.transform().children()) Walk(ch->gameObject(), fn);
}

void GameObject::ForEachObject(const std::function<void(GameObject&)>& fn) {
  for (GameObject* r : std::vector<GameObject*>(Engine::Get().roots())) Walk(*r, fn);
}

GameObject* GameObject::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  bool rooted = path.front() == '/';
  if (rooted) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* found = nullptr;
  if (slash == std::string_view::npos && !rooted) {
    ForEachObject([&](GameObject& go) {
      if (!found && go.activeInHierarchy() && go.name() == first) found = &go;
    });
    return found;
  }
  for (GameObject* r : Engine::Get().roots()) {
    if (r->name() != first || !r->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return r;
    Transform* t = r->transform().Find(path.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (!found && go.activeInHierarchy() && !go.destroying_ && go.tag() == tag) found = &go;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy() && !go.destroying_ && go.tag() == tag) out.push_back(&go);
  });
  return out;
}

void Destroy(Object* obj, float delay) { Engine::Get().ScheduleDestroy(obj, delay); }
void DestroyImmediate(Object* obj) { Engine::Get().DestroyNow(obj); }

}  // namespace engine
