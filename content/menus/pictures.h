// The pictures the menus and the HUD draw ("button", "panel", "coin", "star", "star_empty",
// "icon_" + bite, run, find, fire, shot, grow, pause, store, and "title_sign"), painted once.
#pragma once

namespace content {

void RegisterMenuPictures();

}  // namespace content
