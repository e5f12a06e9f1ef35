// A stand-in sound manager for tests: registers on the sound seam when it wakes and records
// every call by name, events by their SoundState name ("SCREAMSOUND"), calls with an argument
// as "name argument" ("playHumanSound 2").
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"

namespace testing_support {

class RecordingSounds : public engine::Component, public game::SoundEventSink {
 public:
  void Awake() override { game::SoundManagerLink::Register(this, this); }

  void PlaySound() override {
    const game::GameManager* manager = game::GameManager::Existing();
    calls.push_back(manager ? std::string(game::ToString(manager->GetSoundState())) : "PlaySound");
  }
  void SetSounds() override { calls.push_back("SetSounds"); }
  void MuteMusic() override { calls.push_back("MuteMusic"); }
  void UnMuteMusic() override { calls.push_back("UnMuteMusic"); }
  void MuteSound() override { calls.push_back("MuteSound"); }
  void UnMuteSound() override { calls.push_back("UnMuteSound"); }
  void stopHealthSound() override { calls.push_back("stopHealthSound"); }
  void PlayStarSound() override { calls.push_back("PlayStarSound"); }
  void playRunSound() override { calls.push_back("playRunSound"); }
  void playSwimSound() override { calls.push_back("playSwimSound"); }
  void stopRunSound() override { calls.push_back("stopRunSound"); }
  void playHealthSound() override { calls.push_back("playHealthSound"); }
  void setGameLevelSounds(game::SoundState s) override {
    calls.push_back("setGameLevelSounds " + std::string(game::ToString(s)));
  }
  void playHumanSound(int soundEffectID) override { calls.push_back("playHumanSound " + std::to_string(soundEffectID)); }

  int Count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  // The calls that start with `prefix`, in order.
  std::vector<std::string> Starting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
};

}  // namespace testing_support
