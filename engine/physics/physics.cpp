/*
 * Static entry points that forward to the one physics world. Ray casts and sphere overlaps first
 * copy moved Transforms into the world when auto sync is on, then settle the trigger option and
 * pass it down with the layer mask. Settings are read and written directly, with no sync. The
 * layer matrix is kept apart from the world instance, so it can be edited before a world exists.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"

namespace engine {
namespace {

// Passes false for beforeStep, so the sync refreshes the bounding boxes of moved objects at once:
// no step is about to do it before the query reads them.
detail::WorldImpl& Synced() {
  auto& w = detail::TheWorld();
  if (w.autoSync) w.SyncTransforms(false);
  return w;
}

bool SeesTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal) return detail::TheWorld().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

// One buffer shared by both OverlapSphereNonAlloc forms, so its capacity is reused. Its contents
// matter only until the next such call.
std::vector<Collider*>& Scratch() {
  static std::vector<Collider*> hits;
  return hits;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

Vector3 Physics::gravity() { return detail::TheWorld().gravity(); }
void Physics::setGravity(const Vector3& g) { detail::TheWorld().SetGravity(g); }
bool Physics::queriesHitTriggers() { return detail::TheWorld().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { detail::TheWorld().queriesHitTriggers = on; }
bool Physics::autoSyncTransforms() { return detail::TheWorld().autoSync; }
void Physics::setAutoSyncTransforms(bool on) { detail::TheWorld().autoSync = on; }
void Physics::SyncTransforms() { detail::TheWorld().SyncTransforms(false); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return Synced().Raycast(origin, direction, maxDistance, layerMask, SeesTriggers(triggers), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  Synced().Overlap(position, radius, layerMask, SeesTriggers(triggers), out);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** buffer, int bufferSize,
                                   int layerMask, QueryTriggerInteraction triggers) {
  if (!buffer || bufferSize <= 0) return 0;
  auto& hits = Scratch();
  Synced().Overlap(position, radius, layerMask, SeesTriggers(triggers), hits);
  // With 5 hits and a buffer of 3, n is 3: the first three in Overlap's order are copied. A result
  // equal to bufferSize can therefore mean that more were found.
  int n = std::min(bufferSize, static_cast<int>(hits.size()));
  std::copy_n(hits.begin(), n, buffer);
  return n;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Ref<Collider>* buffer, int bufferSize,
                                   int layerMask, QueryTriggerInteraction triggers) {
  if (!buffer || bufferSize <= 0) return 0;
  auto& hits = Scratch();
  Synced().Overlap(position, radius, layerMask, SeesTriggers(triggers), hits);
  int n = std::min(bufferSize, static_cast<int>(hits.size()));
  for (int i = 0; i < n; ++i) buffer[i] = hits[static_cast<size_t>(i)];
  return n;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (a && b) detail::TheWorld().SetIgnore(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return detail::TheWorld().IsIgnored(a, b); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  using detail::WorldImpl;
  // LayersMeet equal to !ignore means the matrix already holds the wanted state, so the refilter
  // is skipped. A row has 32 bits, hence the range 0 to 31.
  if (layer1 < 0 || layer2 < 0 || layer1 > 31 || layer2 > 31 || WorldImpl::LayersMeet(layer1, layer2) == !ignore)
    return;
  uint32_t* rows = WorldImpl::LayerRows();
  // The matrix is kept symmetric, so both rows change: ignoring layers 3 and 5 clears bit 5 of
  // rows[3] and bit 3 of rows[5].
  if (ignore) {
    rows[layer1] &= ~(1u << layer2);
    rows[layer2] &= ~(1u << layer1);
  } else {
    rows[layer1] |= 1u << layer2;
    rows[layer2] |= 1u << layer1;
  }
  // Pairs already in a running world must be filtered again. With no world yet there is nothing to
  // refilter, and this does not create one.
  if (WorldImpl* w = detail::ExistingWorld()) w->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !detail::WorldImpl::LayersMeet(layer1, layer2); }

}  // namespace engine
