// Object: the base of scene objects and components. Each carries a liveness token that
// references share, so a destroyed object reads as absent through every Ref that still
// points at it. Scenes own objects; game fields hold Ref<T>, never owning pointers.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::Liveness>& liveness() const { return life_; }
  int64_t GetInstanceID() const { return id_; }
  // How many objects and components have been freed so far: unchanged means every pointer
  // taken since is still good.
  static uint64_t freedCount();

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Liveness> life_;
  int64_t id_;
};

// A weak handle to an Object (or subclass) that tests false once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->liveness();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a destroyed or empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Liveness> life_;
};

}  // namespace engine
