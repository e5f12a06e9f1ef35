/*
 * Settles on one listener in Awake, preferring the assigned one, then one already on the object,
 * then a new one.
 */
#include "game/ui/OnClickHandlerScript.h"

namespace game {

void OnClickHandlerScript::Awake() {
  if (sml) return;
  SubMenusListener* own = gameObject().GetComponent<SubMenusListener>();
  sml = own ? own : gameObject().AddComponent<SubMenusListener>();
}

void OnClickHandlerScript::OnClick(engine::GameObject* /*obj*/) {
  if (SubMenusListener* listener = sml.get()) listener->OnClick();
}

}  // namespace game
