// What the prey grab and the hub ask of components of other parts: the rival crocodile's brain,
// the kill-race scoreboard, the menu scene's prey spawner and target chooser, and the armed
// pursuer's brain. Each of those components derives from its interface here; the grab finds
// them at call time (GetComponent<RivalEater>() and the like cast across) and skips what is
// missing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

// On a rival crocodile, beside its animator: where it holds prey, and the pause of its chase.
class RivalEater {
 public:
  virtual ~RivalEater() = default;
  virtual engine::Transform* RivalJaw() const = 0;  // may be null
  virtual void BiteAndEat() = 0;
};

// On the level's manager object in the kill race.
class KillScoreboard {
 public:
  virtual ~KillScoreboard() = default;
  // One kill for the racer whose object has the same name as `eater`.
  virtual void AddScoreTo(engine::GameObject& eater) = 0;

  struct Standing {
    std::string name;
    int score = 0;
  };
  virtual std::vector<Standing> Standings() const = 0;  // racers in board order
  virtual int RequiredScore() const = 0;
  virtual std::string Winner() const { return {}; }  // the racer who decided the race; "" before
};

// Menu scene: spawns a new show NPC after a show crocodile has eaten.
class MenuPreySpawner {
 public:
  virtual ~MenuPreySpawner() = default;
  virtual void SpawnAi() = 0;
};

// Menu scene: hands prey to the show crocodiles. Its presence marks the menu scene.
class MenuTargetChooser {
 public:
  virtual ~MenuTargetChooser() = default;
};

// An armed pursuer: stops turning towards the player and drops its weapon when grabbed.
class ArmedPursuerBrain {
 public:
  virtual ~ArmedPursuerBrain() = default;
  virtual void SetRotateAllow(bool allow) = 0;  // isRotateAllow
  virtual void ThisAiDied(engine::Transform& player) = 0;
};

}  // namespace game
