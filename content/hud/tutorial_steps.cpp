// The tutorial of career levels 0 to 2: per level the HUD buttons it teaches, with the speech
// bubble's text and where the bubble sits (in the taught button's anchor frame).
#include <functional>
#include <string>

#include "content/hud/hunt_content.h"
#include "game/hunting/EventHandler.h"

namespace content::hud {
namespace {

struct Step {
  const char* button;
  const char* text;
  engine::Vector2 bubbleAt;
  bool flip;
};

// Level 0: the joystick. Level 1: run, then the projectile attack. Level 2: the fire attack,
// then the grow power.
const Step kLevel0[] = {
    {"Joystick", "Drag the joystick to move. Swim up to a human and catch it in your jaws!", {-250, 20}, false},
};
const Step kLevel1[] = {
    {kRunButton, "Tap RUN to dash after your prey. Running uses up the blue stamina bar.", {-420, 230}, true},
    {kProjectileAttackButton, "Grab the projectile pickup, then tap SHOT to hit a prey in range!", {-420, 380}, true},
};
const Step kLevel2[] = {
    {kFireAttackButton, "Grab the fire pickup, then tap FIRE to burn a prey in range!", {-500, 330}, true},
    {kSizeButton, "Tap GROW to get bigger and faster for ten seconds. Now eat the last one!", {-560, 190}, true},
};

engine::GameObject* FindIn(engine::GameObject& root, const char* name) {
  engine::GameObject* found = nullptr;
  std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
      if (found) return;
      if (child->gameObject().name() == name)
        found = &child->gameObject();
      else
        walk(*child);
    }
  };
  walk(root.transform());
  return found;
}

template <size_t N>
game::TutorialButtonGroup Group(engine::GameObject& root, const Step (&steps)[N]) {
  game::TutorialButtonGroup group;
  for (const Step& s : steps) {
    game::ButtonData data;
    data.objectBtn = FindIn(root, s.button);
    data.objectText = s.text;
    data.textPopupPosition = s.bubbleAt;
    data.isFlipPopup = s.flip;
    group.objectArr.push_back(std::move(data));
  }
  return group;
}

}  // namespace

void AddTutorialGroups(game::EventHandler& hub, engine::GameObject& hudRoot) {
  hub.tutorialBtn = {Group(hudRoot, kLevel0), Group(hudRoot, kLevel1), Group(hudRoot, kLevel2)};
}

}  // namespace content::hud
