/*
 * Keeps objects findable by name and tag, passes activation down the hierarchy, delivers messages
 * and answers searches. Two process-wide indexes follow each object from constructor to
 * destructor, and the setters must take it out under the old key before the string changes.
 * Searches pick candidates from an index or from the engine's roots and test whether they are
 * active at the time of asking. Attaching, activating and destroying hand over to Engine, whose
 * lifecycle callbacks may destroy the very object being worked on.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_order.h"

namespace engine {
namespace {

struct KeyHash {
  using is_transparent = void;
  // Together with the transparent equality in lists_, this allows lookup by string_view without
  // building a std::string.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Every object by name and by tag, in no order; each object knows its place in its lists. A
// list also keeps its objects in scene order, sorted again only after the list or the
// hierarchy changed: the finds that return them all are asked every frame.
class ObjectIndex {
 public:
  void Add(const std::string& key, GameObject* go, size_t& slot) {
    auto it = lists_.find(std::string_view(key));
    if (it == lists_.end()) it = lists_.emplace(key, List()).first;
    List& list = it->second;
    // `slot` refers to the object's own field, so its place in the list is stored with the object.
    slot = list.objects.size();
    list.objects.push_back(go);
    list.ordered = false;
  }
  // `slotOf` reads the place of an object in this index.
  template <class SlotOf>
  void Remove(const std::string& key, GameObject* go, size_t slot, SlotOf&& slotOf) {
    auto it = lists_.find(std::string_view(key));
    if (it == lists_.end()) return;
    List& list = it->second;
    auto& objects = list.objects;
    // A slot that does not hold this object is ignored, so that a stale one cannot evict another
    // object.
    if (slot >= objects.size() || objects[slot] != go) return;
    GameObject* last = objects.back();
    // The last object fills the gap. Removing A from [A, B, C] gives [C, B], with C's slot now 0.
    // This loses any order, so the sorted copy is marked stale.
    objects[slot] = last;
    slotOf(last) = slot;
    objects.pop_back();
    list.ordered = false;
  }
  const std::vector<GameObject*>* Find(std::string_view key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : &it->second.objects;
  }
  // The objects of `key` that `keep` accepts, in scene order; `torn` tells an object being
  // destroyed.
  template <class Keep, class Torn>
  std::vector<GameObject*> InSceneOrder(std::string_view key, Keep&& keep, Torn&& torn) {
    // The result is a separate vector, so the caller may rename or destroy the objects while going
    // through it.
    std::vector<GameObject*> out;
    auto it = lists_.find(key);
    if (it == lists_.end()) return out;
    List& list = it->second;
    const uint64_t epoch = detail::hierarchyEpoch();
    if (!list.ordered || list.orderedEpoch != epoch) {
      // An object being torn down may hang off a freed parent: only the kept ones are compared.
      if (std::any_of(list.objects.begin(), list.objects.end(), [&](GameObject* go) { return torn(*go); })) {
        // This result is not cached, so sorting is tried afresh until the torn object has left the
        // list.
        for (GameObject* go : list.objects)
          if (keep(*go)) out.push_back(go);
        std::sort(out.begin(), out.end(), Before);
        return out;
      }
      // The cache holds inactive objects too and `keep` filters on each call, so switching an
      // object on or off does not force a new sort.
      list.inOrder = list.objects;
      std::sort(list.inOrder.begin(), list.inOrder.end(), Before);
      list.ordered = true;
      list.orderedEpoch = epoch;
    }
    for (GameObject* go : list.inOrder)
      if (keep(*go)) out.push_back(go);
    return out;
  }

 private:
  static bool Before(GameObject* a, GameObject* b) { return SceneOrderBefore(*a, *b); }
  struct List {
    std::vector<GameObject*> objects;  // each object's slot is its place here
    std::vector<GameObject*> inOrder;
    bool ordered = false;
    uint64_t orderedEpoch = 0;
  };
  std::unordered_map<std::string, List, KeyHash, std::equal_to<>> lists_;
};

// Never freed, like the engine whose objects they list.
ObjectIndex& Names() {
  static auto* index = new ObjectIndex();
  return *index;
}
ObjectIndex& Tags() {
  static auto* index = new ObjectIndex();
  return *index;
}

// The first of `list` in scene order that `keep` accepts.
template <class Keep>
GameObject* FirstInSceneOrder(const std::vector<GameObject*>* list, Keep&& keep) {
  GameObject* best = nullptr;
  if (list)
    for (GameObject* go : *list)
      if (keep(*go) && (!best || SceneOrderBefore(*go, *best))) best = go;
  return best;
}

}  // namespace

// Nested in GameObject to reach its private fields, and handed to ObjectIndex so that one class
// can serve both names and tags.
struct GameObject::Slots {
  static size_t& Name(GameObject* go) { return go->nameSlot_; }
  static size_t& Tag(GameObject* go) { return go->tagSlot_; }
  static bool Torn(const GameObject& go) { return go.destroying_; }
};

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  Names().Add(name_, this, nameSlot_);
  Tags().Add(tag_, this, tagSlot_);
}

void GameObject::setName(std::string n) {
  if (n == name_) return;
  // Must come before the assignment: the index is looked up by the old name, and under the new one
  // the object would not be found.
  Names().Remove(name_, this, nameSlot_, Slots::Name);
  name_ = std::move(n);
  Names().Add(name_, this, nameSlot_);
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  Tags().Remove(tag_, this, tagSlot_, Slots::Tag);
  tag_ = std::move(t);
  Tags().Add(tag_, this, tagSlot_);
}

// Leaves both indexes first, so no search returns a half-destroyed object. Components are popped
// from the back, so the Transform, attached first, goes last.
GameObject::~GameObject() {
  Names().Remove(name_, this, nameSlot_, Slots::Name);
  Tags().Remove(tag_, this, tagSlot_, Slots::Tag);
  MarkDead();
  // Components go first so their Refs read absent while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) { return Engine::Get().CreateObject(std::move(name)); }

void GameObject::Attach(std::unique_ptr<Component> c, unsigned callbacks, int typeBucket) {
  Component* raw = c.get();
  detail::IndexComponent(raw, typeBucket);
  // The owner and callback mask must be set before ComponentAttached, which reads both and may run
  // Awake right away.
  raw->gameObject_ = this;
  raw->callbacks_ = callbacks;
  componentCallbacks_ |= callbacks;
  components_.push_back(std::move(c));
  Engine::Get().ComponentAttached(raw);
}

void GameObject::setLayer(int l) {
  if (l == layer_) return;
  layer_ = l;
  if (transform_) transform_->ListMoved();  // physics filters by layer
}

// activeSelf_ is the object's own switch, and the effective state also needs an active parent.
// Turning on a child of an inactive parent changes only activeSelf_ and sends no callbacks. A root
// counts as having an active parent.
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Transform* p = transform_->parent();
  RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Children depend on this object only through its effective state, so if that is unchanged the
  // walk stops here.
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed) detail::SceneStateChanged();
  // An object being destroyed still updates its flag and its children, but gets no activation
  // callbacks, as the teardown sends its own.
  if (changed && !destroying_) {
    Ref<GameObject> alive(this);
    if (!now) {
      // Children first so a parent's OnDisable sees them already off.
      for (Transform* ch : std::vector<Transform*>(transform_->children_))
        ch->gameObject().RefreshActiveInHierarchy(false);
      Engine::Get().ObjectActivationChanged(*this);
      return;
    }
    // When switching on, the parent goes before its children. An OnEnable may destroy this object,
    // hence the check before touching transform_ again.
    Engine::Get().ObjectActivationChanged(*this);
    if (!alive) return;
  }
  if (changed)
    for (Transform* ch : std::vector<Transform*>(transform_->children_))
      ch->gameObject().RefreshActiveInHierarchy(now);
}

void GameObject::DontDestroyOnLoad() {
  Transform& root = transform_->root();
  // Set on the root because UnloadSceneObjects looks only there; the whole tree is kept, not just
  // this object.
  root.gameObject().persistent_ = true;
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  // An inactive object receives nothing. On an active one, components are tried whether enabled or
  // not, and the result is true if at least one accepted the message.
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
  // The object itself comes before its children. SendMessage turns away inactive ones, so no
  // separate test is needed on the way down.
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
  // Walks a copy of the roots, so roots created by `fn` are not visited in this pass.
  for (GameObject* r : std::vector<GameObject*>(Engine::Get().roots())) Walk(*r, fn);
}

// "Door" matches an active object anywhere, "/Door" only a root. For "/House/Door" the leading
// slash is dropped, "House" must be a root, and "Door" is left to Transform::Find. Without the
// leading slash, "House/Door" works the same way.
GameObject* GameObject::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  bool rooted = path.front() == '/';
  if (rooted) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  if (slash == std::string_view::npos && !rooted)
    return FirstInSceneOrder(Names().Find(first), [](GameObject& go) { return go.activeInHierarchy(); });
  for (GameObject* r : Engine::Get().roots()) {
    // Roots may share a name, so if one lacks the rest of the path the next one is tried.
    if (r->name() != first || !r->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return r;
    Transform* t = r->transform().Find(path.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // Objects being destroyed stay in the index until they are freed, so they are filtered out here.
  return FirstInSceneOrder(Tags().Find(tag), [](GameObject& go) { return go.activeInHierarchy() && !go.destroying_; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Tags().InSceneOrder(tag, [](GameObject& go) { return go.activeInHierarchy() && !go.destroying_; }, Slots::Torn);
}

std::vector<GameObject*> GameObject::FindAllNamed(std::string_view name) {
  return Names().InSceneOrder(name, [](GameObject& go) { return go.activeInHierarchy(); }, Slots::Torn);
}

bool GameObject::Findable(const Component& c, bool includeInactive) {
  return !c.destroying_ && (includeInactive || c.gameObject_->activeInHierarchy_);
}

bool GameObject::FoundBefore(const Component& a, const Component& b) {
  const GameObject* go = a.gameObject_;
  // Components on different objects follow scene order; on the same object, the order in
  // components_ decides.
  if (go != b.gameObject_) return SceneOrderBefore(*go, *b.gameObject_);
  for (const auto& c : go->components_) {
    if (c.get() == &a) return true;
    if (c.get() == &b) return false;
  }
  return false;
}

// Only queues the object for a later RunDestroys. DestroyImmediate does the work before it
// returns, so pointers to the object must not be used afterwards.
void Destroy(Object* obj, float delay) { Engine::Get().ScheduleDestroy(obj, delay); }
void DestroyImmediate(Object* obj) { Engine::Get().DestroyNow(obj); }

}  // namespace engine
