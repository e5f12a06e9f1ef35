/*
 * Looks sprites up by exact name in a linear scan and finds the list's own object by tag, creating
 * it on demand.
 */
#include "game/ui/ReferenceScript.h"

#include "engine/core/resources.h"

namespace game {

const std::string* ReferenceScript::GetSprite(std::string_view name) const {
  for (const auto& s : sprites)
    if (s == name) return &s;
  return nullptr;
}

ReferenceScript* ReferenceScript::FindOrCreate() {
  engine::GameObject* go = engine::GameObject::FindWithTag("Referrer");
  if (!go) go = engine::Instantiate(engine::Resources::Load("Referrer"));
  // The result is also nullptr when the tagged object carries no ReferenceScript, so callers must
  // check it.
  return go ? go->GetComponent<ReferenceScript>() : nullptr;
}

}  // namespace game
