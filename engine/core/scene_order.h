// Scene order (roots in order, each followed depth-first by its children in order) without a
// walk of the tree: each transform caches its place among its siblings, renumbered only after
// the hierarchy changed. The finds use it to return what a walk in scene order would.
#pragma once

#include <cstdint>

namespace engine {

class GameObject;

namespace detail {
// Bumped by every change to who is whose child, or to the order of siblings or roots.
void HierarchyChanged();
uint64_t hierarchyEpoch();
// Bumped by every change to the hierarchy, to which components an object has, to an object's
// activeInHierarchy or to a component's isActiveAndEnabled: what is shown can be cached on it.
void SceneStateChanged();
uint64_t sceneStateEpoch();
}  // namespace detail

// Whether `a` comes before `b` in scene order.
bool SceneOrderBefore(const GameObject& a, const GameObject& b);

}  // namespace engine
