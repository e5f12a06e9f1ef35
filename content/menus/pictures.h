// The pictures the menus and the HUD draw ("button", "panel", "coin", "star", "star_empty",
// "icon_" + bite, run, find, fire, shot, grow, pause, store, the tutorial's "drop", "hand" and
// "bubble", "joystick_base", "joystick_handle", "lock", "plus", "bar", "frame", "selected_frame",
// the stat segments "enable" and "disable", "circle", "levels_backdrop", "title_sign", and
// "skin_" + the colour scheme's index), painted once.
#pragma once

namespace content {

void RegisterMenuPictures();

}  // namespace content
