// The crocodile's animator controller and its state scripts: the states the switches reach,
// what each state clears on entry, the swim overlay layer and the events that reach the hooks.
#include "engine/core/log.h"
#include "game/player/CrocodileStateScripts.h"
#include "tests/game/player/PlayerWorld.h"

namespace game::testing {
namespace {

// Checks the crocodile's animator at three depths: the parameters and layers of the loaded
// controller, the state scripts called by hand, and whole transitions run over frames. Tests of
// the switches turn off the player and contact components, which would otherwise set the same
// flags themselves. The bite test leaves them on and follows one attack through to its sound and
// its animation event.
class CrocodileAnimatorTest : public PlayerWorld {
 protected:
  // During a blend both the state being left and the one being entered count, so true means
  // reached or on the way, not settled.
  bool InState(const char* name) const {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(name) || animator->GetNextAnimatorStateInfo(0).IsName(name);
  }
};

TEST_F(CrocodileAnimatorTest, TheControllerLoadsWithTheParametersThePlayerSets) {
  auto controller = engine::AnimatorController::Find(content::kCrocodileController);
  ASSERT_TRUE(controller);
  // FindParameter gives an index, and a negative one means the name is missing.
  for (const char* name :
       {"Walk", "Run", "Swim", "IdleSwim", "BiteLow", "BiteHigh", "GetHit", "death", "Bite", "Blend"})
    EXPECT_GE(controller->FindParameter(engine::StringToHash(name)), 0) << name;
  // Layer 0 holds the states that InState reads; layer 1 is the swim overlay.
  EXPECT_EQ(controller->layers().size(), 2u);
}

TEST_F(CrocodileAnimatorTest, LocomotionSwitchesReachTheirStates) {
  SpawnCrocodile({0, 0, -30});
  player->setEnabled(false);  // the switches alone, without the stick's idle logic
  contacts->setEnabled(false);
  Frame(15);
  EXPECT_TRUE(InState("Idle"));
  player->playerAnimation.WalkAnimation();
  Frame(15);
  EXPECT_TRUE(InState("Walk"));
  player->playerAnimation.RunAnimation();
  Frame(15);
  EXPECT_TRUE(InState("Run"));
  EXPECT_FALSE(animator->GetBool("Walk")) << "the run state cleared it on entry";
  player->playerAnimation.SwimAnimation();
  Frame(15);
  EXPECT_TRUE(InState("Swim"));
  EXPECT_FALSE(animator->GetBool("Run"));
  player->playerAnimation.SwimIdleAnimation();
  Frame(15);
  EXPECT_TRUE(InState("IdleSwim"));
  player->playerAnimation.IdleAnimation();
  player->playerAnimation.WalkAnimation();
  Frame(30);
  EXPECT_TRUE(InState("Walk"));
  player->playerAnimation.IdleAnimation();
  Frame(30);
  EXPECT_TRUE(InState("Idle"));
  // The Idle script copies IdleSwim into Blend. The swim-idle switch raised that flag, and neither
  // the Walk nor the Idle script clears it.
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.0f) << "the swim idle flag is still up";
}

// One script's effect on entry. A parameter in neither list is left unchecked, such as Bite in the
// Walk row.
struct EntryCase {
  const char* script;
  std::vector<const char*> cleared;
  std::vector<const char*> kept;
};

TEST_F(CrocodileAnimatorTest, StateScriptsClearTheirParametersOnEntry) {
  SpawnCrocodile({0, 0, -30});
  Frame();
  const EntryCase cases[] = {
      {"Walk", {"Run", "Swim", "GetHit", "BiteLow", "BiteHigh"}, {"Walk", "IdleSwim"}},
      {"setRunTrue", {"BiteLow", "BiteHigh", "Walk", "Swim", "GetHit"}, {"Run", "IdleSwim"}},
      {"Idle", {"GetHit", "BiteLow", "BiteHigh"}, {"Walk", "Run", "Swim", "IdleSwim"}},
      {"IdleSwim", {"Run", "Walk", "Swim", "GetHit", "BiteLow", "BiteHigh"}, {"IdleSwim"}},
      {"Swim", {"Run", "Walk", "IdleSwim", "GetHit", "BiteLow", "BiteHigh"}, {"Swim"}},
      {"GetHit", {"GetHit"}, {"Walk", "BiteLow"}},
      {"BiteFalse", {"Bite"}, {"BiteLow", "Walk"}},
  };
  const char* all[] = {"Walk", "Run", "Swim", "IdleSwim", "BiteLow", "BiteHigh", "GetHit", "Bite"};
  engine::AnimatorStateInfo info;
  for (const auto& c : cases) {
    // Everything is raised again for each row, so a false value can only come from this row's
    // script and the order of rows does not matter.
    for (const char* n : all) animator->SetBool(n, true);
    auto script = engine::StateScripts::Create(c.script);
    ASSERT_TRUE(script) << c.script;
    // The script is called directly and no frame runs in the loop, so transitions cannot touch the
    // flags.
    script->OnStateEnter(*animator, info, 0);
    for (const char* n : c.cleared) EXPECT_FALSE(animator->GetBool(n)) << c.script << " clears " << n;
    for (const char* n : c.kept) EXPECT_TRUE(animator->GetBool(n)) << c.script << " keeps " << n;
  }
  auto idle = engine::StateScripts::Create("Idle");
  // Both values of IdleSwim are tried because the Idle script must write Blend each way, 0 as well
  // as 1.
  animator->SetBool("IdleSwim", false);
  idle->OnStateEnter(*animator, info, 0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.0f);
  animator->SetBool("IdleSwim", true);
  idle->OnStateEnter(*animator, info, 0);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.0f);
}

TEST_F(CrocodileAnimatorTest, SwimmingFadesInTheOverlayLayerAndLeavingFadesItOut) {
  SpawnCrocodile({0, 0, -30});
  player->setEnabled(false);
  contacts->setEnabled(false);
  Frame();
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
  player->playerAnimation.SwimAnimation();
  Frame(2);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), Swim::kOverlayWeight);
  player->playerAnimation.IdleAnimation();
  // The overlay is at full weight two frames after the switch, but leaving is given 30 frames and
  // must end at exactly 0.
  Frame(30);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(CrocodileAnimatorTest, TheBitePlaysTheAttackSoundAndTheJawEventOnce) {
  SpawnCrocodile({0, 0, -30});
  Frame();
  // Capture has to begin before the attack, or the event's line could be missed.
  engine::Log::StartCapture();
  player->MeleeAttack();
  Run(1.0f);
  EXPECT_EQ(sounds->Count("PLAYERATTACKSOUND"), 1);
  int jawLines = 0;
  // The whole text is compared, so the longer lines of the same event, ending in "return" or
  // naming a child, are not counted.
  for (const auto& l : engine::Log::Captured()) jawLines += l.text == "JawPositionAnimationEvent : ";
  EXPECT_EQ(jawLines, 1);
  EXPECT_TRUE(InState("Idle")) << "back to rest after the bite";
  EXPECT_FALSE(animator->GetBool("BiteLow"));
}

}  // namespace
}  // namespace game::testing
