// "Referrer": the shared sprite list the character screen's side panel draws its bars from.
#include "content/menus/menus.h"
#include "engine/core/resources.h"
#include "game/ui/ReferenceScript.h"

namespace content {

void RegisterReferrer() {
  engine::Resources::Register("Referrer", [] {
    engine::GameObject* go = engine::GameObject::Create("Referrer");
    go->setTag("Referrer");
    go->AddComponent<game::ReferenceScript>()->sprites = {"enable", "disable", "lock", "coin", "selected_frame"};
    return go;
  });
}

}  // namespace content
