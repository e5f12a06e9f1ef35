// Physics: world-wide settings and queries — gravity, ray casts, sphere overlaps and per-pair
// contact suppression. Queries see colliders in the world at their current Transforms
// (moved Transforms are synced first while autoSyncTransforms is on, the default).
// Layer masks test the collider's object layer.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
  UseGlobal,  // Physics::queriesHitTriggers() decides
  Ignore,     // triggers are skipped
  Collide,    // triggers are found
};

struct RaycastHit {
  Ref<Collider> collider;  // reads null once the collider is destroyed
  Vector3 point{0.0f};     // world, metres
  Vector3 normal{0.0f};    // unit surface normal at the point
  float distance = 0.0f;   // metres from the ray origin
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();  // metres/second², default (0, -9.81, 0)
  static void setGravity(const Vector3& g);
  static bool queriesHitTriggers();  // default true
  static void setQueriesHitTriggers(bool on);
  static bool autoSyncTransforms();  // default true
  static void setAutoSyncTransforms(bool on);
  static void SyncTransforms();

  // The nearest collider along the ray within maxDistance. The ray doesn't see a shape it starts in.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Every collider touching the sphere, each once.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Writes up to `bufferSize` hits into the first slots of `buffer` and returns how many; the
  // later slots keep what they held. Prefer the Ref form for a buffer kept across frames: a
  // slot of a destroyed collider then reads null instead of dangling.
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** buffer, int bufferSize,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, Ref<Collider>* buffer, int bufferSize,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Stops contacts and trigger events between the two colliders (or restores them). A pair that
  // touches when it is ignored is dropped without an exit. Lasts until either is destroyed.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // The layer collision matrix: colliders on two layers that ignore each other never meet —
  // no contacts, no trigger or collision events, and the character mover passes through. A
  // collider's layer is its object's; a rigid body's compound parts take the body object's.
  // Every pair of layers meets until told otherwise. Queries ignore the matrix.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
