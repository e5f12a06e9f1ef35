// What the crocodile's movement reads from its own prey detector (the mouth trigger that grabs
// and eats): whether it is busy eating, which holds the animal still. The detector component
// derives from this; the player finds it among its children.
#pragma once

namespace game {

class PreyDetector {
 public:
  virtual ~PreyDetector() = default;
  virtual bool IsEatingPrey() const = 0;
};

}  // namespace game
