#include "app/console/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace app {

namespace {

using engine::Vector3;

// Measures on the ground plane only: a difference in height does not count towards bite, pickup or
// stuck distances.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

float YawTo(const Vector3& from, const Vector3& to) {
  // x comes before z because yaw 0 faces +z and 90 faces +x: a goal 5 along x and 0 along z gives
  // atan2(5, 0), which is 90 degrees.
  return std::atan2(to.x - from.x, to.z - from.z) * engine::math::kRad2Deg;
}

// HUD buttons a tutorial can teach, and the pickups' object names.
const char* const kTeachable[] = {Autopilot::kRunButton, Autopilot::kProjectileButton, Autopilot::kFireButton,
                                  Autopilot::kSizeButton, "BiteButton"};
const char* const kPickupNames[] = {"FireBallAttack", "BombAttack"};

// FollowTutorial leaves these two buttons to Attack, which also checks charges, distance and the
// pause between attacks.
bool IsAttack(const std::string& name) { return name == Autopilot::kFireButton || name == Autopilot::kProjectileButton; }

engine::Text* ChildText(engine::GameObject& go, const char* child) {
  engine::Transform* t = go.transform().Find(child);
  // A child that exists but is hidden gives null like a missing one, so callers react only to text
  // on display.
  return t && t->gameObject().activeInHierarchy() ? t->GetComponent<engine::Text>() : nullptr;
}

// `word` stands alone in `text` (the bubble writes the captions it means in capitals).
bool NamesWord(const std::string& text, const std::string& word) {
  // An empty word is found at every position, so without this a button with a blank caption could
  // pass as named.
  if (word.empty()) return false;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    // A letter or digit touching the match on either side rules it out: "Animal" is not found in
    // "Animals", but it is in "Animal.". The cast is needed because isalnum is undefined for
    // negative char values.
    const bool startOk = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const size_t end = at + word.size();
    const bool endOk = end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (startOk && endOk) return true;
  }
  return false;
}

bool SameSpot(const engine::RectTransform& a, const engine::RectTransform& b) {
  // Anchored positions are measured from the anchors, so they can be compared only once the
  // anchors are equal.
  return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax &&
         glm::length(a.anchoredPosition - b.anchoredPosition) < 0.5f;
}

// The tap target of the marker FIND put over an NPC, if it carries one.
const engine::Transform* MarkerOf(const engine::GameObject& npc) {
  const engine::Transform& t = npc.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const engine::Transform* child = t.GetChild(i);
    for (int j = 0; j < child->childCount(); ++j)
      if (child->GetChild(j)->gameObject().CompareTag("targetImage")) return child->GetChild(j);
  }
  return nullptr;
}

// Where a tap reaches a point of the world: in front of the camera, on the screen and not under
// a HUD graphic (which would take the tap).
std::optional<engine::Vector2> TapPoint(const Vector3& world) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const Vector3 s = camera->WorldToScreenPoint(world);
  const engine::Vector2 at(s.x, s.y);
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (s.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= w || at.y >= h) return std::nullopt;
  if (engine::EventSystem::RaycastTop(at)) return std::nullopt;
  return at;
}

}  // namespace

const std::vector<std::string>& Autopilot::BriefingButtons() {
  static const std::vector<std::string> names = {"btn_StartMission"};
  return names;
}

const std::vector<std::string>& Autopilot::BiteButtons() {
  static const std::vector<std::string> names = {"BiteButton"};
  return names;
}

const std::vector<std::string>& Autopilot::CompleteScreens() {
  static const std::vector<std::string> names = {"LevelComplete", "LevelCompleteQuestMode"};
  return names;
}

const std::vector<std::string>& Autopilot::FailScreens() {
  static const std::vector<std::string> names = {"LevelFail", "LevelFailQuestMode"};
  return names;
}

// Both forms are asked for because NamesWord takes whole words. Case counts too, so "animals"
// gives "Enemy", as does an empty sentence.
std::string Autopilot::PreyTagFor(const std::string& sentence) { return NamesWord(sentence, "Animal") || NamesWord(sentence, "Animals") ? "Animal" : "Enemy"; }

std::string Autopilot::ShownMissionSentence() {
  engine::GameObject* popup = engine::GameObject::Find("MissionObjectivePopUp");
  engine::Transform* line = popup ? popup->transform().Find("Panel/StoryLineTxt") : nullptr;
  const engine::Text* text = line && line->gameObject().activeInHierarchy() ? line->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

// Levels count from 0 and the buttons from 1: level 0 is "btn_Level1".
std::string Autopilot::LevelButton(int level) { return "btn_Level" + std::to_string(level + 1); }

std::string Autopilot::ModeButton(int episode) {
  switch (episode) {
    case 2: return "Massacre Mode";
    case 3: return "Kill Max";
    default: return "btn_PlayMM";
  }
}

AutopilotView Autopilot::Look(const std::string& preyTag) {
  AutopilotView v;
  v.hudShown = engine::Joystick::Main() != nullptr;
  if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) {
    v.hasPlayer = true;
    v.playerPosition = p->transform().position();
    v.playerYaw = p->transform().eulerAngles().y;
  }
  for (engine::GameObject* npc : engine::GameObject::FindGameObjectsWithTag(preyTag)) {
    v.prey.push_back(npc->transform().position());
    const engine::Transform* marker = MarkerOf(*npc);
    v.marked.push_back(marker != nullptr);
    v.markerTap.push_back(marker ? TapPoint(marker->position()) : std::nullopt);
  }
  for (const char* name : kPickupNames)
    if (engine::GameObject* pickup = engine::GameObject::Find(name)) v.pickups.push_back(pickup->transform().position());
  for (engine::GameObject* rival : engine::GameObject::FindGameObjectsWithTag("competitor"))
    v.rivals.push_back(rival->transform().position());
  return v;
}

std::string Autopilot::ShownScreen(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (engine::GameObject::Find(name)) return name;
  return "";
}

float Autopilot::ShownStamina() {
  engine::GameObject* bar = engine::GameObject::Find("RunBar");
  engine::Image* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
  // -1 keeps a missing bar apart from an empty one, which reads 0; Run tests for the negative
  // value.
  return image ? image->fillAmount() : -1.0f;
}

int Autopilot::ShownCharges(const std::string& button) {
  engine::Button* b = engine::EventSystem::FindClickableButton(button);
  engine::Text* count = b ? ChildText(b->gameObject(), "Count") : nullptr;
  // The text must start with a digit before atoi reads it: "3" gives 3, while "x3" or "-1" counts
  // as no charges.
  if (!count || count->text.empty() || !std::isdigit(static_cast<unsigned char>(count->text[0]))) return 0;
  return std::atoi(count->text.c_str());
}

std::string Autopilot::TaughtButton() {
  engine::GameObject* drop = engine::GameObject::Find("WaterDropTutorial");
  const engine::RectTransform* dropRect = drop ? drop->GetComponent<engine::RectTransform>() : nullptr;
  engine::GameObject* bubble = engine::GameObject::Find("TutorialPopup");
  const engine::Text* said = bubble ? ChildText(*bubble, "TutorialPopupText") : nullptr;
  // The drop is held against all the teachable buttons before a caption is looked at, so the
  // pointer wins when the bubble names a different button.
  for (const char* name : kTeachable) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    if (!b) continue;
    const auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
    if (dropRect && rect && SameSpot(*dropRect, *rect)) return name;
  }
  if (!said) return "";
  for (const char* name : kTeachable) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    const engine::Text* caption = b ? ChildText(b->gameObject(), "Text") : nullptr;
    if (caption && NamesWord(said->text, caption->text)) return name;
  }
  return "";
}

void Autopilot::Reset() {
  seenSince_.clear();
  anchorTime_ = -1.0f;
  backOffUntil_ = -1.0f;
  turnSign_ = 1.0f;
  chasedSince_ = -1.0f;
  givenUp_.clear();
  hasPrey_ = false;
  running_ = false;
  lastStamina_ = -1.0f;
  lastAttack_ = -1e9f;
  lastFind_ = lastTap_ = -1e9f;
  taughtDone_.clear();
  screenSince_ = -1.0f;
  preyTag_ = "Enemy";
  briefingSince_ = -1.0f;
  crocodile_.reset();
  failsInRow_ = 0;
  toMenus_ = false;
  afterEpisode_ = 0;
}

void Autopilot::SetPlace(int episode, int level) {
  // The count survives a call with the same place, so a restart of a lost level does not win it
  // fresh retries.
  if (episode != episode_ || level != level_) failsInRow_ = 0;
  episode_ = episode;
  level_ = level;
}

// Which level it plays, as a player would remember it: switched on in a massacre level, it
// would otherwise go home from the complete screen, which has no Next, and on to a career level.
void Autopilot::ReadPlace() {
  const nlohmann::json level = engine::Inspector::Print("level");
  if (level.is_object() && level.value("loaded", false)) SetPlace(level.value("episode", 1), level.value("level", 0));
}

void Autopilot::GoTo(int episode, int level) {
  SetPlace(episode, level);
  toMenus_ = true;
}

// Only stores the plan; PressResultButtons acts on it after a win. An episode of 0 withdraws it.
void Autopilot::GoAfterwardsTo(int episode, int level) {
  afterEpisode_ = episode;
  afterLevel_ = level;
}

// Presses at most one button per call, the first in list order that has been reachable for
// kReactionSeconds, and returns what Press reports. The times are kept by name and shared by the
// callers, and they advance only while a caller keeps asking for that name.
bool Autopilot::PressWhenSeen(const std::vector<std::string>& names, float now) {
  for (const std::string& name : names) {
    engine::Button* b = engine::EventSystem::FindReachableButton(name);
    if (!b) {
      // A button that goes out of reach loses its time, so it has to wait the full reaction time
      // when it returns.
      seenSince_.erase(name);
      continue;
    }
    auto [it, fresh] = seenSince_.try_emplace(name, now);
    if (now - it->second < kReactionSeconds) continue;
    // Dropping the time before the press makes a button that stays on screen wait another 0.6
    // seconds, instead of being pressed each frame.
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
  // The nearest prey decides biting and attacking, and the chase too, but in a race: there it
  // goes for the prey reached soonest that no rival is about to take (of all of them when
  // every one is).
  float best = 1e30f;
  for (size_t i = 0; i < view.prey.size(); ++i) {
    const float d = Flat(view.playerPosition, view.prey[i]);
    if (d < best) {
      best = d;
      a.target = static_cast<int>(i);
    }
  }
  if (a.target >= 0) a.preyDistance = best;
  a.bite = a.target >= 0 && best <= kBiteDistance;
  if (a.target >= 0 && !a.bite && !view.rivals.empty()) a.target = ChaseTarget(view);
  hasPrey_ = a.target >= 0;
  if (hasPrey_) prey_ = view.prey[static_cast<size_t>(a.target)];
  if (now < backOffUntil_) {  // ran into something: reverse and turn away, then push afresh
    a.stick = {turnSign_, -1.0f};
    anchorTime_ = -1.0f;
    return a;
  }

  // A pickup near by comes first, unless chasing it has got nowhere for a long while.
  float nearestPickup = kPickupDistance;
  for (size_t i = 0; i < view.pickups.size(); ++i) {
    const Vector3& p = view.pickups[i];
    const bool abandoned = std::any_of(givenUp_.begin(), givenUp_.end(), [&](const Vector3& g) { return Flat(g, p) < 0.5f; });
    float d = Flat(view.playerPosition, p);
    if (!abandoned && d < nearestPickup) {
      nearestPickup = d;
      a.pickup = static_cast<int>(i);
    }
  }
  if (a.pickup >= 0) {
    const Vector3& p = view.pickups[static_cast<size_t>(a.pickup)];
    if (chasedSince_ < 0.0f || Flat(chased_, p) > 0.5f) {
      chased_ = p;
      chasedSince_ = now;
    } else if (now - chasedSince_ > kPickupPatience) {
      givenUp_.push_back(p);
      chasedSince_ = -1.0f;
      a.pickup = -1;
    }
  } else {
    chasedSince_ = -1.0f;
  }
  if (a.pickup < 0 && a.target < 0) {
    anchorTime_ = -1.0f;
    return a;
  }
  if (a.pickup < 0 && best < kTooCloseDistance) {  // walked into us: step back so it comes before the jaws
    a.stick = {0.0f, -1.0f};
    anchorTime_ = -1.0f;
    return a;
  }
  const Vector3& goal = a.pickup >= 0 ? view.pickups[static_cast<size_t>(a.pickup)] : view.prey[static_cast<size_t>(a.target)];
  float off = engine::math::DeltaAngle(view.playerYaw, YawTo(view.playerPosition, goal));
  a.stick.x = engine::math::Clamp(off / kFullTurnAngle, -1.0f, 1.0f);
  a.stick.y = std::fabs(off) < kTurnOnSpotAngle ? 1.0f : 0.0f;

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

int Autopilot::ChaseTarget(const AutopilotView& view) const {
  auto cost = [&](const Vector3& p) {
    const float off = engine::math::DeltaAngle(view.playerYaw, YawTo(view.playerPosition, p));
    return Flat(view.playerPosition, p) / kWalkSpeed + std::fabs(off) / kTurnSpeed;
  };
  auto rivalsMeal = [&](const Vector3& p) {
    const float d = Flat(view.playerPosition, p);
    return std::any_of(view.rivals.begin(), view.rivals.end(), [&](const Vector3& r) {
      const float rd = Flat(r, p);
      return rd < kRivalReach && rd < d * kRivalEdge;
    });
  };
  int chosen = -1, kept = -1;
  float chosenCost = 1e30f;
  bool chosenFree = false;
  for (size_t i = 0; i < view.prey.size(); ++i) {
    const Vector3& p = view.prey[i];
    const bool free = !rivalsMeal(p);
    const float c = cost(p);
    if ((free && !chosenFree) || (free == chosenFree && c < chosenCost)) {
      chosen = static_cast<int>(i);
      chosenCost = c;
      chosenFree = free;
    }
    // The prey chased last frame has moved a little since (at most a few metres a second).
    if (hasPrey_ && Flat(p, prey_) < 0.5f && free) kept = static_cast<int>(i);
  }
  if (kept >= 0 && kept != chosen && cost(view.prey[static_cast<size_t>(kept)]) < chosenCost + kSwitchGain) return kept;
  return chosen;
}

// Handles one result screen over many frames. A complete screen outranks a fail screen, and
// screenSince_ runs only while one of them shows.
void Autopilot::PressResultButtons(float now) {
  const bool complete = !ShownScreen(CompleteScreens()).empty();
  const bool failed = !complete && !ShownScreen(FailScreens()).empty();
  if (!complete && !failed) {
    screenSince_ = -1.0f;
    return;
  }
  if (screenSince_ < 0.0f) screenSince_ = now;
  const std::string shown = ShownScreen(complete ? CompleteScreens() : FailScreens());
  // Leaves the kill race's result up for the player when leaveRaceResults_ is off.
  if (!leaveRaceResults_ && shown.find("QuestMode") != std::string::npos) return;
  if (failed) {
    // With kRetries at 2, the first and second loss press "Retry" and the third presses "Skip".
    // The count goes up only when the press succeeds.
    if (failsInRow_ < kRetries) {
      if (PressWhenSeen({"Retry"}, now)) ++failsInRow_;
    } else if (PressWhenSeen({"Skip"}, now)) {  // skipping leads home; the menus lead on
      GoTo(episode_, level_ + 1);
    }
    return;
  }
  if (afterEpisode_ > 0) {
    // The reaction time starts to count only after the first second, because PressWhenSeen is not
    // called before then. The plan is cleared after GoTo has used it, so it serves one win.
    if (now - screenSince_ > 1.0f && PressWhenSeen({"btnHome"}, now)) {
      GoTo(afterEpisode_, afterLevel_);
      afterEpisode_ = 0;
    }
    return;
  }
  // Moving to the next level here also clears the count of losses through SetPlace.
  if (PressWhenSeen({"Next"}, now)) {
    SetPlace(episode_, level_ + 1);
    return;
  }
  // No "Next" (the massacre's complete screen): home once the screen has settled, then the menus.
  if (now - screenSince_ > 3.0f && PressWhenSeen({"btnHome"}, now)) GoTo(episode_, level_ + 1);
}

// The briefing types the mission; it is read to the end before the level starts.
bool Autopilot::ReadBriefing(float now) {
  if (!engine::EventSystem::FindClickableButton(BriefingButtons().front())) {
    briefingSince_ = -1.0f;
    return false;
  }
  if (briefingSince_ < 0.0f) briefingSince_ = now;
  const std::string sentence = ShownMissionSentence();
  // The sentence appears bit by bit, so it counts as read once the word for the prey stands
  // complete in it.
  const bool read = NamesWord(sentence, "Human") || NamesWord(sentence, "Humans") || PreyTagFor(sentence) == "Animal";
  // After kReadingPatience it starts the mission anyway, and the prey tag stays as it was.
  if (!read && now - briefingSince_ < kReadingPatience) return true;
  if (read) preyTag_ = PreyTagFor(sentence);
  return PressWhenSeen(BriefingButtons(), now);
}

// Home screen to the level: play, the mode, the level's button, play. The screens come one at a
// time, so whichever of these shows is the one to press.
void Autopilot::GoThroughMenus(float now) {
  if (!toMenus_) return;
  // toMenus_ stays set through all these screens; Poll clears it once a new crocodile appears with
  // the HUD.
  PressWhenSeen({"btn_Play", LevelButton(level_), ModeButton(episode_), "Play"}, now);
}

// Runs while the bar is full enough; the game ends the run when the bar empties, which shows
// as the bar filling up again.
void Autopilot::Run(const AutopilotAction& a, const std::string& taught, float now) {
  const float stamina = ShownStamina();
  const bool canPress = engine::EventSystem::FindReachableButton(kRunButton) != nullptr;
  // Without a reachable button or a visible bar the run is taken as over, so a new one can start
  // when both return.
  if (!canPress || stamina < 0.0f) {
    running_ = false;
    lastStamina_ = stamina;
    return;
  }
  // The bar falls during a run, so a rise since the last frame means the run has ended. The small
  // margin ignores float noise.
  if (running_ && lastStamina_ >= 0.0f && stamina > lastStamina_ + 1e-6f) running_ = false;
  lastStamina_ = stamina;
  const bool taughtNow = taught == kRunButton;
  // A new run needs forward push and a bar at 0.9 or more; a tutorial that teaches running lifts
  // the bar's limit but not the need to push.
  if (running_ || a.stick.y <= 0.0f || (stamina < kRunFromStamina && !taughtNow)) return;
  if (PressWhenSeen({kRunButton}, now)) running_ = true;
}

// A charged attack at prey surely within the attack list's reach; while the tutorial teaches
// one attack, only that one.
void Autopilot::Attack(const AutopilotAction& a, const std::string& taught, float now) {
  // preyDistance is -1 without prey, so the first test also covers an empty level.
  if (a.preyDistance < 0.0f || a.preyDistance > kAttackDistance || now - lastAttack_ < kAttackPause) return;
  std::vector<std::string> usable;
  // Fire stands first and is preferred when both attacks have charges. A taught button that is not
  // an attack restricts neither.
  for (const char* name : {kFireButton, kProjectileButton})
    if ((taught.empty() || !IsAttack(taught) || taught == name) && ShownCharges(name) > 0) usable.emplace_back(name);
  if (!usable.empty() && PressWhenSeen(usable, now)) lastAttack_ = now;
}

void Autopilot::Follow(const AutopilotView& view, const AutopilotAction& a, float now, engine::InputFrame& frame) {
  frame.pointerDown = false;
  if (view.rivals.empty() || a.target < 0 || a.pickup >= 0 || a.bite) return;
  const size_t i = static_cast<size_t>(a.target);
  const float d = Flat(view.playerPosition, view.prey[i]);
  if (d < kFollowFrom || i >= view.marked.size()) return;
  if (view.markerTap[i]) {
    if (now - lastTap_ < kTapPause) return;
    frame.pointerDown = true;
    frame.pointerPosition = *view.markerTap[i];
    lastTap_ = now;
  } else if (!view.marked[i] && d <= kFindReach && now - lastFind_ >= kFindPause && PressWhenSeen({kSearchButton}, now)) {
    lastFind_ = now;
  }
}

// The button the tutorial points at (run and the attacks have their own rules), once per lesson.
void Autopilot::FollowTutorial(const std::string& taught, float now) {
  engine::GameObject* bubble = engine::GameObject::Find("TutorialPopup");
  engine::Text* said = bubble ? ChildText(*bubble, "TutorialPopupText") : nullptr;
  const std::string lesson = said ? said->text : std::string();
  // Once the bubble has gone, the same text counts as a new lesson when it comes back.
  if (lesson.empty()) taughtDone_.clear();
  // The text marks the lesson as done, so a button is not pressed again while its bubble stays up.
  if (taught.empty() || taught == kRunButton || IsAttack(taught) || lesson == taughtDone_) return;
  if (PressWhenSeen({taught}, now)) taughtDone_ = lesson;
}

void Autopilot::Poll(engine::InputFrame& frame) {
  const float now = engine::Time::unscaledTime();
  // The menus show a crocodile too; only one with the HUD round it is in a level.
  engine::GameObject* croc = engine::Joystick::Main() ? engine::GameObject::FindWithTag("Player") : nullptr;
  if (croc && croc != crocodile_.get()) {  // a new level: arrived, and nothing read yet
    preyTag_ = "Enemy";
    toMenus_ = false;
    crocodile_ = croc;
    ReadPlace();
  }
  PressWhenSeen({kCloseAdButton, kClosePromotionButton}, now);
  ReadBriefing(now);
  PressResultButtons(now);
  GoThroughMenus(now);
  const AutopilotView view = Look(preyTag_);
  AutopilotAction a = Decide(view, now);
  if (engine::Joystick* stick = engine::Joystick::Main()) stick->SetInputUnlessCovered(a.stick.x, a.stick.y);
  if (a.bite) PressWhenSeen(BiteButtons(), now);
  const std::string taught = TaughtButton();
  Run(a, taught, now);
  Attack(a, taught, now);
  FollowTutorial(taught, now);
  Follow(view, a, now, frame);
}

// The command holds a reference, so `pilot` must outlive it. Switching on resets first, so timers
// and plans from an earlier session do not carry over.
Console::Command AutopilotCommand(Autopilot& pilot) {
  return [&pilot](const Console::Args& a) -> std::string {
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "autopilot: usage: autopilot on|off";
    if (a[1] == "on") {
      pilot.Reset();
      pilot.LeaveRaceResults(false);
      engine::Input::PushSource(&pilot);
    } else {
      engine::Input::RemoveSource(&pilot);
    }
    return "";
  };
}

}  // namespace app
