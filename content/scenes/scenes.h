// The build list: 0 the start scene, 1 the menu scene "Plugins", 2 "GamePlayScene".
#pragma once

namespace content {

inline constexpr const char* kStartSceneName = "Start";
inline constexpr const char* kMenuSceneName = "Plugins";
inline constexpr const char* kPlaySceneName = "GamePlayScene";

void BuildStartScene();
void BuildMenuScene();
void BuildGamePlayScene();
void BuildSoundManager();  // part of the start scene

}  // namespace content
