// The small effect components: timed state messages, particle clean-up, timed removal,
// rotations, the low-memory switches, the image fade and the colour holder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/device.h"
#include "engine/ui/graphic.h"
#include "game/core/Variables.h"
#include "game/fx/ImageFader.h"
#include "game/fx/LowMemorySwitches.h"
#include "game/fx/MessageBehaviour.h"
#include "game/fx/ParticleCleanup.h"
#include "game/fx/RotateBehaviour.h"
#include "game/fx/RotateEffect.h"
#include "game/fx/SelfDestroy.h"
#include "game/fx/fadeOutText.h"
#include "tests/support/fresh_runtime.h"

namespace game {
namespace {

// A power of two is exact in binary, so adding up frame times brings in no rounding drift: half a
// second is exactly 32 frames.
constexpr float kDt = 1.0f / 64;

class EffectHelpers : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetRuntime(); }
  void TearDown() override {
    engine::Engine::Reset();
    // The low-memory test sets this size, so it is put back here for whatever test runs next.
    engine::Device::SetSystemMemorySizeMB(0);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  // Rounds to the nearest whole frame: 3.2 s is 204.8 frames and runs as 205, 0.15 s is 9.6 and
  // runs as 10.
  void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }
};

// Records the messages it receives, with their argument.
class Receiver : public engine::Component {
 public:
  void Awake() override {
    // The argument is a variant. An int is appended to the name, giving "Ping 7"; with another
    // kind of argument, or none, the entry is plain "Ping", so a lost value shows in the
    // comparison.
    RegisterMessage("Ping", [this](const engine::MessageArg& a) {
      received.push_back(std::holds_alternative<int>(a) ? "Ping " + std::to_string(std::get<int>(a)) : "Ping");
      times.push_back(engine::Time::time());
    });
    RegisterMessage("Bye", [this] { received.push_back("Bye"); });
  }
  std::vector<std::string> received;
  std::vector<float> times;
};

TEST_F(EffectHelpers, ATimedMessageIsSentOncePerEntryIntoALoopingState) {
  // Makes the script known under the name that the controller's JSON uses below.
  MessageBehaviour::RegisterScript();
  auto loaded = engine::AnimatorController::Register("Messages", std::string_view(R"({
    "parameters": [{"name": "Away", "type": "bool"}],
    "layers": [{"name": "Base Layer", "states": [
      {"name": "Loop", "length": 1.0, "loop": true,
       "scripts": [{"name": "MessageBehaviour", "params": {
         "onTime": true, "onExit": true,
         "onTimeMessage": [{"message": "Ping", "typeM": 2, "intValue": 7, "time": 0.5}],
         "onExitMessage": [{"message": "Bye"}]}}],
       "transitions": [{"to": "Other", "conditions": [{"param": "Away", "mode": "true"}], "duration": 0}]},
      {"name": "Other", "length": 1.0, "loop": true,
       "transitions": [{"to": "Loop", "conditions": [{"param": "Away", "mode": "false"}], "duration": 0}]}]}]})"));
  ASSERT_TRUE(loaded) << loaded.error;
  engine::GameObject* go = engine::GameObject::Create("Model");
  auto* rx = go->AddComponent<Receiver>();
  go->AddComponent<engine::Animator>()->SetController("Messages");
  // The run passes the 0.5 s mark of the state three times, at 0.5, 1.5 and 2.5 s, but only the
  // first may send.
  Run(3.2f);  // three loops of the state
  EXPECT_EQ(rx->received, std::vector<std::string>{"Ping 7"}) << "once, not once per loop";
  ASSERT_EQ(rx->times.size(), 1u);
  EXPECT_NEAR(rx->times[0], 0.5f, 0.05f);
  // The transition has no duration, so the state is left at once and its exit message goes out.
  // The later 0.8 s covers the 0.5 s mark of the new entry but not a second loop.
  go->GetComponent<engine::Animator>()->SetBool("Away", true);
  Run(0.5f);
  go->GetComponent<engine::Animator>()->SetBool("Away", false);
  Run(0.8f);
  EXPECT_EQ(rx->received, (std::vector<std::string>{"Ping 7", "Bye", "Ping 7"})) << "again after a new entry";
}

TEST_F(EffectHelpers, BadMessageSettingsAreRefusedWithAReason) {
  // Configure answers with an empty string when it accepts the settings and with a reason
  // otherwise. The accepted document gives neither typeM nor time, so both may be left out.
  MessageBehaviour probe;
  for (const char* doc : {R"({"onTime": 3})", R"({"onTimeMessage": 1})", R"({"onEnterMessage": [{"typeM": 9}]})",
                          R"({"onExitMessage": [{"time": "soon"}]})"})
    EXPECT_NE(probe.Configure(nlohmann::json::parse(doc)), "") << doc;
  EXPECT_EQ(probe.Configure(nlohmann::json::parse(R"({"onEnter": true, "onEnterMessage": [{"message": "A"}]})")), "");
}

TEST_F(EffectHelpers, ParticleCleanUpWaitsForTheLastParticle) {
  // Five particles at time zero, each living 1 s, from a system that lasts only 0.2 s. At 0.8 s
  // emission is long over but the particles live on, so removal tied to the duration would be
  // caught; by 1.2 s they are gone.
  engine::ParticleSettings burst;
  burst.rateOverTime = 0.0f;
  burst.bursts = {{0.0f, 5}};
  burst.duration = 0.2f;
  burst.startLifetime = 1.0f;

  engine::GameObject* own = engine::GameObject::Create("Own");
  own->AddComponent<engine::ParticleSystem>()->main = burst;
  own->AddComponent<DestroyParticles>();
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* child = engine::GameObject::Create("Child");
  child->transform().SetParent(&parent->transform(), false);
  child->AddComponent<engine::ParticleSystem>()->main = burst;
  // This one sits on the child, yet it is the parent that must disappear.
  child->AddComponent<DestroyChildParticles>();
  // A Ref turns false once its object is destroyed, whereas the raw pointers above must not be
  // used after that.
  const engine::Ref<engine::GameObject> ownRef(own), parentRef(parent);
  Run(0.8f);
  EXPECT_TRUE(ownRef && parentRef) << "particles still alive";
  Run(0.4f);
  EXPECT_FALSE(ownRef);
  EXPECT_FALSE(parentRef);

  engine::ParticleSettings stream;
  stream.loop = true;
  stream.rateOverTime = 20.0f;
  stream.startLifetime = 0.5f;
  engine::GameObject* fountain = engine::GameObject::Create("Fountain");
  auto* ps = fountain->AddComponent<engine::ParticleSystem>();
  ps->main = stream;
  ps->Play();
  auto* stop = fountain->AddComponent<StopParticles>();
  // Nobody assigned successEffect: the component found the system on its own object, which was
  // added before it.
  EXPECT_EQ(stop->successEffect.get(), ps);
  // The checks at 2.9 s and 3.1 s close in on the three-second stop. Particles live 0.5 s, so some
  // emitted just before the stop are still there at 3.1 s.
  Run(2.9f);
  EXPECT_TRUE(ps->isEmitting());
  Run(0.2f);
  EXPECT_FALSE(ps->isEmitting()) << "stopped three seconds after waking";
  EXPECT_GT(ps->particleCount(), 0) << "what was emitted finishes its life";
}

TEST_F(EffectHelpers, SelfDestroyRemovesOrHidesOnGameTime) {
  for (bool destroy : {true, false}) {
    engine::GameObject* go = engine::GameObject::Create("Timed");
    auto* sd = go->AddComponent<SelfDestroy>();
    sd->TimeToDestroy = 1.0f;
    sd->destroy = destroy;
    const engine::Ref<engine::GameObject> ref(go);
    // At half speed 1.9 s of frames is 0.95 s of game time and 2.1 s is 1.05 s, so a timer that
    // ignored the scale would fire too early.
    engine::Time::setTimeScale(0.5f);
    Run(1.9f);
    EXPECT_TRUE(ref && ref->activeSelf()) << "not before a second of game time";
    Run(0.2f);
    // With destroy set the object is gone and the Ref is empty; without it the object remains but
    // is inactive.
    EXPECT_EQ(static_cast<bool>(ref), !destroy);
    if (ref) {
      EXPECT_FALSE(ref->activeSelf());
    }
    engine::Time::setTimeScale(1.0f);
  }
}

TEST_F(EffectHelpers, RotationsTurnAtTheirRates) {
  engine::GameObject* spin = engine::GameObject::Create("Spin");
  auto* effect = spin->AddComponent<RotateEffect>();
  EXPECT_TRUE(effect->rotationFactor == 60 || effect->rotationFactor == -60);
  engine::GameObject* turn = engine::GameObject::Create("Turn");
  turn->AddComponent<RotateBehaviour>()->RotationAmount = {0, 90, 0};
  Run(0.5f);
  // At 60 degrees a second, half a second gives 30 either way. Angles are read back from 0 to 360,
  // so a turn of -30 appears as 330.
  EXPECT_NEAR(spin->transform().localEulerAngles().z, effect->rotationFactor > 0 ? 30.0f : 330.0f, 0.5f);
  EXPECT_NEAR(turn->transform().localEulerAngles().y, 45.0f, 0.5f);
}

TEST_F(EffectHelpers, LowMemoryDevicesLoseTheListedObjectsAndShadows) {
  // The two limits differ: the listed objects are already hidden at 1450 MB, while shadows last
  // until somewhere between 1450 and 1350.
  const struct {
    int mb;
    bool objectsShown, shadows;
  } cases[] = {{1500, true, true}, {1450, false, true}, {1350, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mb);
    // SetUp runs once for the whole test, so each case clears the objects of the one before by
    // itself.
    testing_support::ResetRuntime();
    // Both the recorded size and the device's own are set, so each switch sees the same figure
    // whichever it reads.
    Variables::currentDeviceMemorySize = c.mb;  // recorded at start-up
    engine::Device::SetSystemMemorySizeMB(c.mb);
    engine::GameObject* decor = engine::GameObject::Create("Decor");
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    engine::GameObject* switches = engine::GameObject::Create("Switches");
    switches->AddComponent<DeviceBasedOptimzation>()->ObjectsToDisableOnLowEndDevices = {decor};
    switches->AddComponent<QualitySettingsDevice>();
    Frame();
    EXPECT_EQ(decor->activeSelf(), c.objectsShown);
    EXPECT_EQ(light->shadows, c.shadows);
  }
  // The shadows switch reads the device itself, not the recorded value.
  testing_support::ResetRuntime();
  // The two sources now disagree: 1000 would turn shadows off, as 1350 did above, and 2000 keeps
  // them on.
  Variables::currentDeviceMemorySize = 1000;
  engine::Device::SetSystemMemorySizeMB(2000);
  auto* light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
  engine::GameObject::Create("Switches")->AddComponent<QualitySettingsDevice>();
  Frame();
  EXPECT_TRUE(light->shadows);
}

TEST_F(EffectHelpers, TheImageFadesInWhenShownAndOutOnRequest) {
  engine::GameObject* go = engine::GameObject::Create("Splash");
  auto* image = go->AddComponent<engine::Image>();
  // The fader is added while the object is inactive, so that showing the object is what starts the
  // fade.
  go->SetActive(false);
  auto* fader = go->AddComponent<ImageFader>();
  go->SetActive(true);
  EXPECT_EQ(ImageFader::instance.get(), fader);
  // The expected values fit a one-second fade that begins about 0.2 s after showing: at 0.75 s the
  // alpha is near 0.75 - 0.2 = 0.55, and by 1.35 s it is full.
  Run(0.15f);
  EXPECT_LT(image->color.a, 0.1f);
  Run(0.6f);
  EXPECT_NEAR(image->color.a, 0.55f, 0.1f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  fader->FadeOut();
  // Fading out has no such wait: half a second after the request half the alpha is left, and at
  // 1.1 s the object has hidden itself.
  Run(0.5f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.1f);
  Run(0.6f);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectHelpers, TheColourHolderKeepsTheColourItWokeWith) {
  engine::GameObject* go = engine::GameObject::Create("Label");
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
  go->AddComponent<fadeOutText>();
  // White is set after the component woke with green at 0.4, so one frame must bring the earlier
  // colour back.
  r->color = engine::Color::White();
  Frame();
  EXPECT_FLOAT_EQ(r->color.g, 0.4f);
}

}  // namespace
}  // namespace game
