/*
 * Filters contacts by tag and layer and passes those that match to lists of callbacks. Enter and
 * exit share the Detects test and RunAll, while CollectBones starts a coroutine that swaps the
 * visible child and later switches the object off.
 */
#include "game/missions/GenericTrigger.h"

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"

namespace game {
namespace {

void RunAll(const std::vector<std::function<void()>>& calls) {
  // Loops over a copy, so a callback may change the trigger's own list without upsetting the loop;
  // empty entries are skipped.
  for (const auto& call : std::vector<std::function<void()>>(calls))
    if (call) call();
}

}  // namespace

bool GenericTrigger::IsInLayerMask(const engine::GameObject& obj, int mask) {
  return engine::LayerMask::Contains(mask, obj.layer());
}

bool GenericTrigger::Detects(const engine::GameObject& obj) const {
  return std::find(tagsToDetect.begin(), tagsToDetect.end(), obj.tag()) != tagsToDetect.end() &&
         IsInLayerMask(obj, layersToDetect);
}

void GenericTrigger::OnTriggerEnter(engine::Collider& other) {
  if (Detects(other.gameObject())) RunAll(onEnteringTrigger);
}

void GenericTrigger::OnTriggerExit(engine::Collider& other) {
  if (Detects(other.gameObject())) RunAll(onExitingTrigger);
}

void GenericTrigger::CollectBones() { StartCoroutine(Collect()); }

engine::Coroutine GenericTrigger::Collect() {
  if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->setEnabled(false);
  const auto& children = transform().children();
  if (!children.empty()) {
    // With three children, 0 and 1 go off and 2 comes on; a lone child is just switched on.
    for (size_t i = 0; i + 1 < children.size(); ++i) children[i]->gameObject().SetActive(false);
    children.back()->gameObject().SetActive(true);
  }
  co_await engine::WaitForSeconds(kCollectSeconds);
  gameObject().SetActive(false);
}

}  // namespace game
