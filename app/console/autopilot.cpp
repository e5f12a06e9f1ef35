#include "app/console/autopilot.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"

namespace app {

namespace {

using engine::Vector3;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

float YawTo(const Vector3& from, const Vector3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * engine::math::kRad2Deg;
}

}  // namespace

const std::vector<std::string>& Autopilot::BriefingButtons() {
  static const std::vector<std::string> names = {"btn_StartMission"};
  return names;
}

const std::vector<std::string>& Autopilot::BiteButtons() {
  static const std::vector<std::string> names = {"btn_Attack"};
  return names;
}

std::string Autopilot::PreyTag() {
  // The briefing names the prey; the session records what it said.
  nlohmann::json session = engine::Inspector::Print("session");
  if (session.is_object() && session.value("currentLevelType", "") == "ANIMAL_KILLING") return "Animal";
  return "Enemy";
}

AutopilotView Autopilot::Look(const std::string& preyTag) {
  AutopilotView v;
  v.hudShown = engine::Joystick::Main() != nullptr;
  if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) {
    v.hasPlayer = true;
    v.playerPosition = p->transform().position();
    v.playerYaw = p->transform().eulerAngles().y;
  }
  for (engine::GameObject* npc : engine::GameObject::FindGameObjectsWithTag(preyTag))
    v.prey.push_back(npc->transform().position());
  return v;
}

void Autopilot::Reset() {
  seenSince_.clear();
  anchorTime_ = -1.0f;
  backOffUntil_ = -1.0f;
  turnSign_ = 1.0f;
}

bool Autopilot::PressWhenSeen(const std::vector<std::string>& names, float now) {
  for (const std::string& name : names) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    if (!b) {
      seenSince_.erase(name);
      continue;
    }
    auto [it, fresh] = seenSince_.try_emplace(name, now);
    if (now - it->second < kReactionSeconds) continue;
    seenSince_.erase(it);
    return b->Press();
  }
  return false;
}

AutopilotAction Autopilot::Decide(const AutopilotView& view, float now) {
  AutopilotAction a;
  if (!view.hudShown || !view.hasPlayer) {
    anchorTime_ = -1.0f;
    return a;
  }
  if (now < backOffUntil_) {  // ran into something: reverse and turn away, then push afresh
    a.stick = {turnSign_, -1.0f};
    anchorTime_ = -1.0f;
    return a;
  }
  float best = 1e30f;
  for (size_t i = 0; i < view.prey.size(); ++i) {
    float d = Flat(view.playerPosition, view.prey[i]);
    if (d < best) {
      best = d;
      a.target = static_cast<int>(i);
    }
  }
  if (a.target < 0) {
    anchorTime_ = -1.0f;
    return a;
  }
  const Vector3& prey = view.prey[static_cast<size_t>(a.target)];
  float off = engine::math::DeltaAngle(view.playerYaw, YawTo(view.playerPosition, prey));
  a.stick.x = engine::math::Clamp(off / kFullTurnAngle, -1.0f, 1.0f);
  a.stick.y = std::fabs(off) < kTurnOnSpotAngle ? 1.0f : 0.0f;
  a.bite = best <= kBiteDistance;

  // Pushing forward but getting nowhere: back off for a moment, turning the other way each time.
  if (a.stick.y <= 0.0f || anchorTime_ < 0.0f) {
    anchor_ = view.playerPosition;
    anchorTime_ = now;
  } else if (now - anchorTime_ >= kStuckWindow) {
    if (Flat(anchor_, view.playerPosition) < kStuckDistance && !a.bite) {
      backOffUntil_ = now + kBackOffSeconds;
      turnSign_ = -turnSign_;
    }
    anchor_ = view.playerPosition;
    anchorTime_ = now;
  }
  return a;
}

void Autopilot::Poll(engine::InputFrame& frame) {
  const float now = engine::Time::unscaledTime();
  PressWhenSeen(BriefingButtons(), now);
  AutopilotAction a = Decide(Look(PreyTag()), now);
  if (engine::Joystick* stick = engine::Joystick::Main()) stick->SetInput(a.stick.x, a.stick.y);
  if (a.bite) PressWhenSeen(BiteButtons(), now);
  frame.pointerDown = false;
}

Console::Command AutopilotCommand(Autopilot& pilot) {
  return [&pilot](const Console::Args& a) -> std::string {
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "autopilot: usage: autopilot on|off";
    if (a[1] == "on") {
      pilot.Reset();
      engine::Input::PushSource(&pilot);
    } else {
      engine::Input::RemoveSource(&pilot);
    }
    return "";
  };
}

}  // namespace app
