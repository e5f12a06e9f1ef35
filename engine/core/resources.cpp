/*
 * Keeps one process-wide map from path to prefab builder and turns its entries into live object
 * trees. Register fills the map, Load wraps an entry in a Prefab that shares ownership of it, and
 * the Instantiate overloads run the builder inside a CreationBatch. A handle therefore stays
 * usable after its path is registered again or the map is cleared.
 */
#include "engine/core/resources.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Prefab::Entry>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Prefab::Entry>, std::less<>> r;
  return r;
}
}  // namespace

const std::string& Prefab::path() const {
  static const std::string empty;
  return entry_ ? entry_->path : empty;
}

GameObject* Prefab::Build() const { return entry_ && entry_->build ? entry_->build() : nullptr; }

void Resources::Register(std::string path, Prefab::Builder builder) {
  auto e = std::make_shared<Prefab::Entry>();
  e->path = path;
  e->build = std::move(builder);
  // Registering a path again swaps in a new entry; handles loaded earlier keep the old builder and
  // do not compare equal to newly loaded ones.
  Registry()[std::move(path)] = std::move(e);
}

Prefab Resources::Load(std::string_view path) {
  auto& r = Registry();
  auto it = r.find(path);
  return it == r.end() ? Prefab() : Prefab(it->second);
}

bool Resources::Exists(std::string_view path) { return Registry().find(path) != Registry().end(); }

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

void Resources::UnloadUnusedAssets() {}
void Resources::Clear() { Registry().clear(); }

CreationBatch::CreationBatch() { Engine::Get().BeginBatch(); }
CreationBatch::~CreationBatch() { Engine::Get().EndBatch(); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!prefab) {
    Log::Error("The Object you want to instantiate is null.");
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    CreationBatch batch;
    root = prefab.Build();
    if (!root) return nullptr;
    // Parenting comes before the pose: setPosition and setRotation convert world values through
    // the current parent, so the reverse order would leave the root elsewhere.
    if (parent) root->transform().SetParent(parent, false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
  }
  return root;
}

GameObject* Instantiate(const Prefab& prefab) {
  // An empty handle goes to the overload that logs the error and returns nullptr.
  if (!prefab) return Instantiate(prefab, {}, math::kIdentity, nullptr);
  GameObject* root = nullptr;
  {
    CreationBatch batch;
    root = prefab.Build();
  }
  return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) return Instantiate(prefab);
  GameObject* root = nullptr;
  {
    CreationBatch batch;
    root = prefab.Build();
    if (root && parent) root->transform().SetParent(parent, false);
  }
  return root;
}

}  // namespace engine
