#include "app/console/state_hash_parts.h"

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/state_hash.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace app {
namespace {

using engine::StateHash;
using engine::StateHasher;

void HashBodies(const StateHash::PartFn& part) {
  StateHasher& bodies = part("bodies");
  StateHasher& movers = part("movers");
  engine::GameObject::ForEachObject([&](engine::GameObject& go) {
    for (const auto& c : go.components()) {
      if (const auto* rb = dynamic_cast<const engine::Rigidbody*>(c.get())) {
        bodies.Text(go.name());
        bodies.Bool(rb->isKinematic());
        bodies.Velocity(rb->velocity());
        bodies.Velocity(rb->angularVelocity());
      } else if (const auto* cc = dynamic_cast<const engine::CharacterController*>(c.get())) {
        movers.Text(go.name());
        movers.Bool(cc->enabled());
        movers.Velocity(cc->velocity());
        movers.Int(static_cast<int64_t>(cc->collisionFlags()));
      }
    }
  });
}

void HashAgents(const StateHash::PartFn& part) {
  StateHasher& h = part("agents");
  engine::GameObject::ForEachObject([&](engine::GameObject& go) {
    for (const auto& c : go.components()) {
      const auto* a = dynamic_cast<const engine::NavMeshAgent*>(c.get());
      if (!a) continue;
      h.Text(go.name());
      h.Bool(a->enabled());
      h.Bool(a->isStopped);
      h.Bool(a->isOnNavMesh());
      h.Bool(a->hasPath());
      h.Position(a->destination());
      h.Velocity(a->velocity());
    }
  });
}

void HashAnimators(const StateHash::PartFn& part) {
  StateHasher& h = part("animators");
  engine::GameObject::ForEachObject([&](engine::GameObject& go) {
    for (const auto& c : go.components()) {
      const auto* an = dynamic_cast<const engine::Animator*>(c.get());
      if (!an) continue;
      h.Text(go.name());
      h.Bool(an->enabled());
      for (int layer = 0; layer < an->layerCount(); ++layer) {
        engine::AnimatorStateInfo s = an->GetCurrentAnimatorStateInfo(layer);
        h.Int(s.fullPathHash);
        h.Quantised(s.normalizedTime, 1e-3);
        h.Int(an->GetAnimatorTransitionInfo(layer).destinationFullPathHash);
        h.Quantised(an->GetLayerWeight(layer), 1e-3);
      }
    }
  });
}

// The game's own values, as the console prints them (the game registers these topics).
void HashTopics(const StateHash::PartFn& part) {
  for (const char* topic : {"session", "profile", "hud", "level", "scoreboard", "cp"}) {
    if (!engine::Inspector::HasPrint(topic)) continue;
    part(topic).Text(engine::Inspector::Print(topic).dump());
  }
}

}  // namespace

void RegisterStateHashParts() {
  StateHash::AddPart("bodies", HashBodies);
  StateHash::AddPart("agents", HashAgents);
  StateHash::AddPart("animators", HashAnimators);
  StateHash::AddPart("topics", HashTopics);
  engine::Inspector::RegisterPrint("hash", [](std::string_view arg) {
    engine::StateHashResult r = StateHash::Compute();
    nlohmann::json j = {{"hash", StateHash::Hex(r.total)}};
    if (arg == "parts") {
      nlohmann::json parts = nlohmann::json::object();
      for (auto& [name, v] : r.parts) parts[name] = StateHash::Hex(v);
      j["parts"] = parts;
    }
    return j;
  });
}

}  // namespace app
