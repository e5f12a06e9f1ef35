// "Storyline": the mission briefing over the HUD. A few seconds after it opens it brings up the
// mission pop-up ("uGUIMenus/MissionObjectivePopUp") under itself, which types the mission
// sentence; closing or skipping it starts the level (the clock, the HUD buttons or the tutorial).
#include "content/menus/menus.h"
#include "content/menus/play_menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/fx/Typewriter.h"
#include "game/missions/MissionObjective.h"
#include "game/missions/MissionObjectiveController.h"

namespace content {

namespace {

engine::GameObject* BuildStoryline() {
  using namespace ui;
  GameObject* root = Stretched("Storyline", nullptr);
  AddImage(root, colors::kDim);
  root->AddComponent<game::MissionObjective>();
  root->SetActive(false);
  return root;
}

engine::GameObject* BuildMissionObjectivePopUp() {
  using namespace ui;
  GameObject* root = Stretched("MissionObjectivePopUp", nullptr);
  GameObject* panel = Node("Panel", root, {0, 40}, {820, 380});
  AddImage(panel, colors::kPanel, "panel");
  Label("Heading", panel, "MISSION", {0, 130}, {700, 70}, 48, colors::kSand);
  engine::Text* story = Label("StoryLineTxt", panel, "", {0, 20}, {740, 120}, 34);

  auto* typewriter = story->gameObject().AddComponent<game::Typewriter>();
  typewriter->StoryLineTxt = story;
  auto* controller = root->AddComponent<game::MissionObjectiveController>();
  controller->TextType = typewriter;

  engine::Ref<game::MissionObjectiveController> close(controller);
  MakeButton("btn_StartMission", panel, "START", {150, -120}, {260, 72})->onClick.Add([close] {
    if (close) close->closeStoryLinePopUp();
  });
  // Skipping the briefing must still start the level: hiding it alone left a level without its
  // clock (every finish took three stars) and without the HUD buttons or the tutorial step.
  engine::Ref<game::Typewriter> skip(typewriter);
  MakeButton("btn_SkipStoryline", panel, "SKIP", {-150, -120}, {260, 72})->onClick.Add([skip, close] {
    if (close) close->closeStoryLinePopUp();
    if (skip) skip->Skip();
  });
  return root;
}

}  // namespace

void RegisterStoryline() {
  engine::Resources::Register(MenuPath("Storyline"), BuildStoryline);
  engine::Resources::Register(MenuPath("MissionObjectivePopUp"), BuildMissionObjectivePopUp);
}

}  // namespace content
