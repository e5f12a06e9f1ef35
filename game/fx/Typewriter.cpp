/*
 * Copies a story line into a character buffer, then appends one character per update to the text
 * element until the buffer ends.
 */
#include "game/fx/Typewriter.h"

#include "engine/core/time.h"
#include "game/ui/UIManager.h"

namespace game {

void Typewriter::Typing() {
  if (engine::Text* text = StoryLineTxt.get()) text->text.clear();
  description = Storyline;
  ch.assign(Storyline.begin(), Storyline.end());
  Length = static_cast<std::int32_t>(ch.size());
  timer = engine::Time::realtimeSinceStartup() + kDeadlineSeconds;
}

void Typewriter::Update() {
  // A gap of a second or more since the last character stops the typing, because timer only moves
  // past this test; Typing() sets it going again.
  if (i >= Length || engine::Time::realtimeSinceStartup() >= timer) return;
  if (engine::Text* text = StoryLineTxt.get()) text->text.push_back(ch[static_cast<size_t>(i)]);
  ++i;
  timer = engine::Time::realtimeSinceStartup() + kDeadlineSeconds;
}

void Typewriter::Skip() {
  engine::Time::setTimeScale(1.0f);
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
}

}  // namespace game
