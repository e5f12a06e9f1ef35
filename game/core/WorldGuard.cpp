/*
 * LateUpdate drives two checks, one of the object tagged "Player" on each frame and a timed
 * SweepLevel over the rest of the level, and both end in Guard. Guard decides whether an object is
 * off the map or sunk, looks for a navigation mesh point near it and moves it there. Heights are
 * measured from the object's lowest point, which Bottom finds, against the surfaceHeight callback
 * that the level supplies. Without that callback only the map's edge is enforced.
 */
#include "game/core/WorldGuard.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/navigation/navmesh.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace game {
namespace {

constexpr float kPutBackLift = 0.05f;  // metres above the mesh point

// The lowest point that must stay above the surface: the mover's, else the body's collider, else
// the object's origin.
float Bottom(const engine::GameObject& go, bool sync) {
  auto low = [sync](const engine::Collider& c) { return (sync ? c.bounds() : c.boundsWithoutSync()).min().y; };
  if (const auto* cc = go.GetComponent<engine::CharacterController>(); cc && cc->inWorld()) return low(*cc);
  if (const auto* c = go.GetComponent<engine::Collider>(); c && c->inWorld() && !c->isTrigger()) return low(*c);
  return go.transform().position().y;
}

}  // namespace

void WorldGuard::Awake() { Instance = this; }

// Clears the reference only while it still names this guard, so one destroyed after a newer one
// woke does not wipe out its successor.
void WorldGuard::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

bool WorldGuard::OnMap(const engine::Vector3& p) const {
  return std::fabs(p.x) <= halfSize && std::fabs(p.z) <= halfSize;
}

float WorldGuard::Clearance(const engine::GameObject& go) const { return ClearanceOf(go, true); }

float WorldGuard::ClearanceSeen(const engine::GameObject& go) const { return ClearanceOf(go, false); }

float WorldGuard::ClearanceOf(const engine::GameObject& go, bool sync) const {
  if (!surfaceHeight) return 0.0f;
  const engine::Vector3 p = go.transform().position();
  return Bottom(go, sync) - surfaceHeight(p.x, p.z);
}

bool WorldGuard::Guard(engine::GameObject& go) {
  const engine::Vector3 p = go.transform().position();
  const bool off = !OnMap(p);
  // An object off the map is not tested for sinking, so the surface is not asked for a height
  // outside the square. A clearance of -0.9 is tolerated, while -1.1 counts as sunk.
  const bool sunk = !off && surfaceHeight && Clearance(go) < -kSinkTolerance;
  if (!off && !sunk) return false;
  // With the default 150 and 1 this gives 149, so an object at x = 180 is probed at x = 149. The
  // floor of zero keeps the clamp's bounds in order when the margin exceeds the half size.
  const float inner = std::max(0.0f, halfSize - edgeMargin);
  engine::Vector3 probe{std::clamp(p.x, -inner, inner), 0.0f, std::clamp(p.z, -inner, inner)};
  probe.y = surfaceHeight ? surfaceHeight(probe.x, probe.z) : p.y;
  engine::Vector3 to = probe;
  engine::NavMeshHit hit;
  // Widens the search step by step and stops at the first hit. When even 128 m finds no mesh, `to`
  // stays at the clamped probe point.
  for (float reach : {2.0f, 8.0f, 32.0f, 128.0f})
    if (engine::NavMesh::SamplePosition(probe, &hit, reach, engine::NavMesh::AllAreas)) {
      to = hit.position;
      break;
    }
  // For a mesh point at height 3.0 and an origin 0.9 above the foot, the object ends at 3.0 + 0.05
  // + 0.9 = 3.95.
  to.y += kPutBackLift;
  // A mover's foot may sit under its origin; put the foot, not the origin, on the point.
  to.y += p.y - Bottom(go, true);
  engine::Log::Info(fmt::format("WorldGuard: {} {} at ({:.1f}, {:.1f}, {:.1f}); put back at ({:.1f}, {:.1f}, {:.1f})",
                                go.name(), off ? "left the map" : "sank below the ground", p.x, p.y, p.z, to.x, to.y,
                                to.z));
  // An active agent is moved through Warp so that its own navigation position moves too; the plain
  // transform write below serves objects without one, or a Warp that fails.
  if (auto* agent = go.GetComponent<engine::NavMeshAgent>(); agent && agent->isActiveAndEnabled() && agent->Warp(to))
    return true;
  go.transform().setPosition(to);
  if (auto* body = go.GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
    // Without this the speed gained while falling would carry the body straight down again from
    // its new place.
    body->setVelocity(engine::Vector3(0.0f));
    body->setAngularVelocity(engine::Vector3(0.0f));
  }
  return true;
}

void WorldGuard::LateUpdate() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) Guard(*player);
  sinceSweep_ += engine::Time::deltaTime();
  if (sinceSweep_ < kSweepSeconds) return;
  // Starts again from zero instead of subtracting the interval, so one long frame leads to one
  // sweep and not to several in a row.
  sinceSweep_ = 0.0f;
  SweepLevel();
}

void WorldGuard::SweepLevel() {
  // One object can carry a mover, a body and an agent at once; the set lets it through to Guard a
  // single time per sweep.
  std::set<engine::GameObject*> seen;
  auto guard = [&](engine::GameObject& go) {
    if (seen.insert(&go).second) Guard(go);
  };
  for (auto* cc : engine::GameObject::FindObjectsOfType<engine::CharacterController>())
    if (cc->inWorld()) guard(cc->gameObject());
  for (auto* body : engine::GameObject::FindObjectsOfType<engine::Rigidbody>())
    if (!body->isKinematic() && body->isActiveAndEnabled()) guard(body->gameObject());
  for (auto* agent : engine::GameObject::FindObjectsOfType<engine::NavMeshAgent>())
    if (agent->isActiveAndEnabled()) guard(agent->gameObject());
}

}  // namespace game
