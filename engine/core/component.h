// Component and Behaviour: the pieces of behaviour attached to a GameObject.
// The object owns its components. Lifecycle callbacks are virtual and must be overridden as
// public members: AddComponent<T> reads which ones T overrides, and only those are dispatched,
// so an idle component costs nothing per frame. The order they run in is in engine.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
class Coroutine;
class CoroutineHandle;
class Component;

namespace detail {
void IndexComponent(Component* c, int bucket);
void UnindexComponent(Component* c);
}  // namespace detail

// The argument of a message sent by name (animation events carry one of these).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  inline Transform& transform() const;  // defined in game_object.h
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return runnable_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Lifecycle, in the order the frame loop runs them (see engine.h).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks (delivered to every enabled component of the object).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}
  // Which of the callbacks above the concrete type overrides (detail::CallbackBit).
  unsigned callbackBits() const { return callbacks_; }
  // The index of its concrete type among the types added so far (detail::BucketOf<T>); -1 until
  // attached.
  int concreteType() const { return typeBucket_; }

  // Renderer visibility and application focus.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // Messages by name: a component lists what it answers to; SendMessage and Invoke look here.
  void RegisterMessage(std::string name, std::function<void()> fn);
  void RegisterMessage(std::string name, std::function<void(const MessageArg&)> fn);
  bool ReceiveMessage(std::string_view name, const MessageArg& arg);  // false: no handler
  bool HasMessage(std::string_view name) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class CallbackList;
  friend void detail::IndexComponent(Component* c, int bucket);
  friend void detail::UnindexComponent(Component* c);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool runnable_ = false;    // awake, enabled and its object active in the hierarchy
  bool destroying_ = false;
  unsigned callbacks_ = 0;   // which lifecycle callbacks the concrete type overrides
  int slots_[4] = {-1, -1, -1, -1};  // positions in the engine's dispatch lists
  int typeBucket_ = -1;              // place in the index by concrete type
  size_t typeSlot_ = 0;
  struct Handler {
    std::string name;
    std::function<void(const MessageArg&)> fn;
  };
  std::vector<Handler> handlers_;
};

// A component with delayed calls by name and timed sequences (coroutines).
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Delayed calls by name, in game time; the name must be registered with RegisterMessage.
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(const std::string& name, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // Timed sequences. The body runs at once up to its first wait.
  CoroutineHandle StartCoroutine(Coroutine co);
  void StopCoroutine(const CoroutineHandle& h);
  void StopAllCoroutines();
};

namespace detail {
enum CallbackBit : unsigned {
  kCbUpdate = 1u << 0,
  kCbLateUpdate = 1u << 1,
  kCbFixedUpdate = 1u << 2,
  kCbStart = 1u << 3,
  kCbApplicationPause = 1u << 4,
  kCbTriggerEnter = 1u << 5,
  kCbTriggerStay = 1u << 6,
  kCbTriggerExit = 1u << 7,
  kCbCollisionEnter = 1u << 8,
  kCbCollisionStay = 1u << 9,
  kCbCollisionExit = 1u << 10,
  kCbVisibility = 1u << 11,  // OnBecameVisible or OnBecameInvisible
};

template <class T>
unsigned CallbackFlags() {
  unsigned f = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kCbUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= kCbLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) f |= kCbFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) f |= kCbStart;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
    f |= kCbApplicationPause;
  using TriggerFn = void (Component::*)(Collider&);
  using CollisionFn = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn>) f |= kCbTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn>) f |= kCbTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>) f |= kCbTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn>) f |= kCbCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn>) f |= kCbCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>) f |= kCbCollisionExit;
  if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
    f |= kCbVisibility;
  return f;
}
}  // namespace detail

}  // namespace engine

// Component templates are defined at the end of game_object.h.
#include "engine/core/game_object.h"
