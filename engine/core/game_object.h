// GameObject: a named, tagged scene object with a Transform and a list of components.
// The engine owns every GameObject (create with GameObject::Create or Instantiate); game code
// holds Ref<GameObject>. Finds look at active objects only, in scene order.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_index.h"

namespace engine {

class Transform;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // A new root object in the current scene, active.
  static GameObject* Create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l);

  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // Survives scene loads (applies to its whole tree; call on a root).
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), detail::CallbackFlags<T>(), detail::BucketOf<T>());
    return raw;
  }
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The callbacks (detail::CallbackBit) any component ever attached here overrides; it is not
  // narrowed when one goes.
  unsigned componentCallbacks() const { return componentCallbacks_; }

  // Calls the named message on every component of this object (active objects only).
  // Returns whether any component answered.
  bool SendMessage(std::string_view name, const MessageArg& arg = {});
  // The same on this object and every active descendant.
  bool BroadcastMessage(std::string_view name, const MessageArg& arg = {});

  // Finds (active objects only, scene order). Names, tags and component types are indexed: a
  // find costs what it finds (every object of that name or tag, every component that can be of
  // that type, active or not), not a walk of the scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static std::vector<GameObject*> FindAllNamed(std::string_view name);  // every active one, in scene order
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Depth-first walk of every object in scene order (roots, then children), active or not.
  static void ForEachObject(const std::function<void(GameObject&)>& fn);

 private:
  friend class Engine;
  friend class Transform;
  struct Slots;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, unsigned callbacks, int typeBucket);
  // For the finds by type: whether `c` counts, and whether `a` comes before `b` in scene order
  // (then in its object's component order).
  static bool Findable(const Component& c, bool includeInactive);
  static bool FoundBefore(const Component& a, const Component& b);
  void RefreshActiveInHierarchy(bool parentActive);

  // What every frame reads first, beside the object's id; names and tags are for finds.
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroying_ = false;
  unsigned componentCallbacks_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t registryIndex_ = 0;
  size_t nameSlot_ = 0, tagSlot_ = 0;  // places in the name and tag indexes
  std::string name_;
  std::string tag_ = "Untagged";
};

// Destroy an object or a component at the end of the frame, or `delay` seconds of game time later.
void Destroy(Object* obj, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
  if (T* p = r.get()) Destroy(static_cast<Object*>(p), delay);
}
// Destroy at once (tests and engine internals).
void DestroyImmediate(Object* obj);

}  // namespace engine

#include "engine/core/transform.h"

namespace engine {

inline Transform& Component::transform() const { return gameObject_->transform(); }  // hot in the physics sync
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

namespace detail {
// `c` as a T, or null. Nothing derives from a final T, so one comparison of the concrete type
// answers what the cast would.
template <class T>
T* As(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
    return c->concreteType() == BucketOf<T>() ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = detail::As<T>(c.get())) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = detail::As<T>(c.get())) out.push_back(t);
  return out;
}
// GetComponentInChildren, GetComponentsInChildren and GetComponentInParent walk the hierarchy:
// they are at the end of transform.h, where Transform is complete whichever header came first.
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  const Component* best = nullptr;
  for (const detail::TypeBucket* b : detail::QueryOf<T>().Buckets())
    for (const Component* c : b->items)
      if (Findable(*c, includeInactive) && (!best || FoundBefore(*c, *best))) best = c;
  return best ? dynamic_cast<T*>(const_cast<Component*>(best)) : nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<Component*> found;
  for (const detail::TypeBucket* b : detail::QueryOf<T>().Buckets())
    for (Component* c : b->items)
      if (Findable(*c, includeInactive)) found.push_back(c);
  std::sort(found.begin(), found.end(), [](const Component* a, const Component* b) { return FoundBefore(*a, *b); });
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
  return out;
}

}  // namespace engine
