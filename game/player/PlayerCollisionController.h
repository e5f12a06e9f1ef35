// Land and water for the crocodile: from what its character mover touches it decides whether
// the animal walks or swims, drops it through the shore edge ("Water1") into the sea, and
// shifts the mover's capsule so the body sits on the ground on land and low in the water.
// Also plays the footprints of the walk animation's footstep events. On the crocodile.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class Player1;
class PlayerGroundSeaController;

class PlayerCollisionController : public engine::Component {
 public:
  static constexpr float kBlendRate = 4.0f;  // per second, toward the land or water centre
  static inline const engine::Vector3 kBoatHitCenter{0.0f, 0.9f, 0.2f};

  bool OnWater = false;
  bool isRun = false;        // the hub's run mode: run rather than walk on land contact
  bool GoDown = false;       // stepped off the shore edge, sinking into the water
  bool OneTimeOnly = false;  // the first-land capsule snap has happened (or water came first)
  bool boatHit = false;      // scene value: pin the capsule centre at kBoatHitCenter
  engine::Vector3 LandValueForCharacterController{0.0f, 1.0f, 0.0f};   // capsule centre on land
  engine::Vector3 WaterValueForCharacterController{0.0f, 1.5f, 0.0f};  // capsule centre in water
  engine::Ref<Player1> PlayerObj;
  engine::Ref<engine::CharacterController> PlayerController;
  engine::Ref<PlayerGroundSeaController> BeachObject;
  engine::Ref<engine::GameObject> watereffect;         // wake while swimming, "Water Fountain Mod"
  engine::Ref<engine::GameObject> WaterSplashForIdle;  // splash ring while in water
  engine::Ref<engine::Collider> Water1;                // the shore edge
  engine::Ref<engine::GameObject> frontLeft, frontRight, rearLeft, rearRight;  // footprints

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  void FootPrintsFront();
  void FootPrintsRear();

  // Levels whose first land contact snaps the capsule to the land centre.
  static bool SnapsCapsuleOnFirstLand(int level);

 private:
  void LandContact();
  void WaterContact();
  void WaterEdgeContact();
  void BlendCenter(const engine::Vector3& target, float dt);
  void SetCenter(const engine::Vector3& c);
  void PlayFootprints(const engine::Ref<engine::GameObject>& a, const engine::Ref<engine::GameObject>& b);
  float StickY() const;
};

}  // namespace game
