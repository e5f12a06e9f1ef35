// Types a story line into a text element one character per frame, on real time so a paused
// game still shows the briefing. Typing() restarts the text but continues from the index it
// had reached; Skip() ends the briefing by hiding every sub-menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class Typewriter : public engine::Component {
 public:
  static constexpr float kDeadlineSeconds = 1.0f;  // real time allowed between two characters

  engine::Ref<engine::Text> StoryLineTxt;
  std::string Storyline;    // the text to type
  std::string description;  // copy taken by Typing()
  std::vector<char> ch;
  std::int32_t i = 0;  // next character
  std::int32_t Length = 0;
  float timer = 0.0f;  // real-time deadline, seconds since start-up

  void Typing();
  void Skip();
  void Update() override;
};

}  // namespace game
