// Prefabs and resources. A prefab is a registered builder that creates a fresh object tree;
// Resources::Load("uGUIMenus/MainMenu") returns its handle (empty when nothing is registered
// under that path). Instantiate builds the tree, places it, and only then wakes its
// components, so Awake can already see the whole tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<GameObject*()>;  // returns the new root; its tree is its own
  Prefab() = default;
  const std::string& path() const;
  explicit operator bool() const { return entry_ != nullptr; }
  bool operator==(const Prefab& o) const { return entry_ == o.entry_; }
  GameObject* Build() const;  // the raw tree, components not yet awake (use Instantiate)

  struct Entry {
    std::string path;
    Builder build;
  };
  explicit Prefab(std::shared_ptr<Entry> e) : entry_(std::move(e)) {}

 private:
  std::shared_ptr<Entry> entry_;
};

class Resources {
 public:
  static void Register(std::string path, Prefab::Builder builder);
  static Prefab Load(std::string_view path);
  static bool Exists(std::string_view path);
  static std::vector<std::string> Paths();
  static void UnloadUnusedAssets();  // nothing is cached beyond the builders; kept for callers
  static void Clear();               // tests
};

// Creates a copy of the prefab. With a parent, position and rotation are world values.
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, Transform* parent);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Builds objects in a batch: components added inside it wake (Awake, OnEnable) when the
// outermost batch closes, in creation order. Scene loads and Instantiate use it.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace engine
