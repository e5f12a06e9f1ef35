/*
 * Feeds component state and printed game topics into the engine's state hash, split into named
 * parts so that a mismatch can be narrowed down. RegisterStateHashParts hooks up two callbacks,
 * HashComponents and HashTopics, which receive a function that gives the hasher for a part name.
 * The `hash` topic then computes the result on request and prints it as hex.
 */
#include "app/console/state_hash_parts.h"

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/state_hash.h"
#include "engine/core/type_index.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace app {
namespace {

using engine::StateHash;
using engine::StateHasher;

// One walk over every object for the component-held state: bodies, movers, agents, animators.
void HashComponents(const StateHash::PartFn& part) {
  // All four hashers are held by reference during the walk, so a single pass over the objects can
  // fill them side by side.
  StateHasher& bodies = part("bodies");
  StateHasher& movers = part("movers");
  StateHasher& agents = part("agents");
  StateHasher& animators = part("animators");
  // The classes are final, so comparing the exact type is enough and cheaper than casting; the
  // type index's number for it is cheaper still (type_info compares names).
  const int rigidbody = engine::detail::BucketOf<engine::Rigidbody>();
  const int mover = engine::detail::BucketOf<engine::CharacterController>();
  const int agent = engine::detail::BucketOf<engine::NavMeshAgent>();
  const int animator = engine::detail::BucketOf<engine::Animator>();
  engine::GameObject::ForEachObject([&](engine::GameObject& go) {
    for (const auto& c : go.components()) {
      const engine::Component* comp = c.get();
      const int type = comp->concreteType();
      // The number matches the exact class, which is what makes the unchecked static_cast below
      // valid. Each entry starts with the object's name, tying the values to their owner.
      if (type == rigidbody) {
        const auto* rb = static_cast<const engine::Rigidbody*>(comp);
        bodies.Text(go.name());
        bodies.Bool(rb->isKinematic());
        bodies.Velocity(rb->velocity());
        bodies.Velocity(rb->angularVelocity());
      } else if (type == mover) {
        const auto* cc = static_cast<const engine::CharacterController*>(comp);
        movers.Text(go.name());
        movers.Bool(cc->enabled());
        movers.Velocity(cc->velocity());
        movers.Int(static_cast<int64_t>(cc->collisionFlags()));
      } else if (type == agent) {
        const auto* a = static_cast<const engine::NavMeshAgent*>(comp);
        agents.Text(go.name());
        agents.Bool(a->enabled());
        agents.Bool(a->isStopped);
        agents.Bool(a->isOnNavMesh());
        agents.Bool(a->hasPath());
        agents.Position(a->destination());
        agents.Velocity(a->velocity());
      } else if (type == animator) {
        const auto* an = static_cast<const engine::Animator*>(comp);
        animators.Text(go.name());
        animators.Bool(an->enabled());
        // Covers the current state and any transition target on each layer. Times and weights go
        // in with a step of 1e-3 rather than as raw floats. An animator without layers adds just
        // its name and enabled flag.
        for (int layer = 0; layer < an->layerCount(); ++layer) {
          engine::AnimatorStateInfo s = an->GetCurrentAnimatorStateInfo(layer);
          animators.Int(s.fullPathHash);
          animators.Quantised(s.normalizedTime, 1e-3);
          animators.Int(an->GetAnimatorTransitionInfo(layer).destinationFullPathHash);
          animators.Quantised(an->GetLayerWeight(layer), 1e-3);
        }
      }
    }
  });
}

// The game's own values, as the console prints them (the game registers these topics).
void HashTopics(const StateHash::PartFn& part) {
  // The list must not contain "hash": printing that topic computes the hash, which would come back
  // here without end.
  for (const char* topic : {"session", "profile", "hud", "level", "scoreboard", "cp"}) {
    // A topic nobody registered creates no part at all. The check happens at hashing time, so
    // topics may be registered after RegisterStateHashParts.
    if (!engine::Inspector::HasPrint(topic)) continue;
    // nlohmann::json keeps object keys sorted by default, so the dumped text does not depend on
    // the order in which a topic filled them in.
    part(topic).Text(engine::Inspector::Print(topic).dump());
  }
}

}  // namespace

void RegisterStateHashParts() {
  StateHash::AddPart("components", HashComponents);
  StateHash::AddPart("topics", HashTopics);
  engine::Inspector::RegisterPrint("hash", [](std::string_view arg) {
    // One computation supplies both the total and the parts, so they describe the same moment.
    engine::StateHashResult r = StateHash::Compute();
    nlohmann::json j = {{"hash", StateHash::Hex(r.total)}};
    // Any other argument is ignored and gives the total alone.
    if (arg == "parts") {
      nlohmann::json parts = nlohmann::json::object();
      for (auto& [name, v] : r.parts) parts[name] = StateHash::Hex(v);
      j["parts"] = parts;
    }
    return j;
  });
}

}  // namespace app
