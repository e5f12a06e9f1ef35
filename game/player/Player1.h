// The crocodile's locomotion: every frame it reads the joystick, drives the character mover
// forward or backward along the animal's facing, turns it on the spot, and switches the walk,
// run and swim states the land and water contacts ask for. Base of PlayerController, on the
// crocodile beside its animator, character mover and rigid body.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/player/PlayerAnimation.h"

namespace engine {
class Joystick;
}

namespace game {

class PlayerController;
class PlayerHub;
class PreyDetector;

class Player1 : public engine::Behaviour {
 public:
  static constexpr float kWalkSpeed = 5.0f;       // metres/second, on land and in water
  static constexpr float kRunSpeed = 10.0f;       // with the hub's run mode on
  static constexpr float kGrownRunSpeed = 13.0f;  // running while grown past kGrownScale
  static constexpr float kGrownScale = 1.2f;

  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::GameObject> playerObject;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Rigidbody> playerRigidbody;
  PlayerAnimation playerAnimation;
  float turnSpeed = 51.5f;              // degrees/second at full horizontal deflection
  float Gravity = 200.0f;               // metres/second², the downward term of each frame's move
  engine::Vector3 moveDirection{0.0f};  // metres/second, world space, this frame
  engine::Ref<PlayerController> control;
  engine::Ref<engine::Component> Dectect;  // the crocodile's own prey detector
  bool isWalking = false, isRunning = false, isSwimming = false;
  float x = 0.0f, y = 0.0f;  // this frame's joystick values, -1..1
  bool DontRun = false;      // the tutorial's joystick hint has been closed

  void Awake() override;
  void Update() override;

  void WalkActive();
  void RunActive();
  void SwimActive();
  // Clears the three locomotion flags, as the bite state does: the next contact picks again.
  void EndStride() { SetLocomotion(false, false, false); }

  // The prey detector is eating: the animal is held still.
  bool PreyBeingEaten() const;
  // This frame's speed along the facing, before gravity.
  float MoveSpeed() const;

 protected:
  void FindReferences();
  // The tap-to-follow walk drives the animal this frame, whatever the stick says.
  virtual bool FollowWalkDrives() const { return false; }

 private:
  void ReadStick();
  void TutorialHooks(PlayerHub* hub);
  void ComeToRest(PlayerHub* hub);
  void SetLocomotion(bool walking, bool running, bool swimming);
  bool MovementHeld() const;

  engine::Ref<engine::Joystick> sceneJoystick_;
  PreyDetector* detector_ = nullptr;  // valid while Dectect is alive
};

}  // namespace game
