// A component base that gives T one process-wide instance surviving scene loads. The first T to
// wake (or the one Instance() found or made) is registered; a later T destroys its whole object
// when it wakes, after switching the object off so nothing else on it runs.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

template <class T>
class SingeltonBase : public engine::Behaviour {
 public:
  // The registered T; otherwise any live T in the loaded scenes; otherwise a new one on a
  // hidden object that survives scene loads.
  static T* Instance() {
    if (T* t = _instance.get()) return t;
    if (T* found = engine::GameObject::FindObjectOfType<T>(true)) {
      _instance = engine::Ref<T>(found);
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(HiddenObjectName());
    go->DontDestroyOnLoad();
    T* made = go->AddComponent<T>();
    _instance = engine::Ref<T>(made);
    return made;
  }

  // The registered T, without looking for or creating one.
  static T* Existing() { return _instance.get(); }

  void Awake() override {
    gameObject().DontDestroyOnLoad();
    if (!_instance) {
      _instance = engine::Ref<T>(static_cast<T*>(this));
    } else if (_instance.get() != this) {
      duplicate_ = true;
      gameObject().SetActive(false);
      engine::Destroy(&gameObject());
    }
  }

 protected:
  // True on a later copy that is destroying itself; derived Awake returns at once then.
  bool isDuplicate() const { return duplicate_; }

  static inline engine::Ref<T> _instance;

 private:
  static std::string HiddenObjectName() {
    if constexpr (requires { T::kSingletonName; }) return std::string(T::kSingletonName);
    else return "Singleton";
  }
  bool duplicate_ = false;
};

}  // namespace game
