// Small builders for menu widget trees, standing in for a scene editor: a UI object is a
// GameObject with a RectTransform plus its widgets. Layout is in canvas units of the
// 1280x720 reference resolution, positions relative to the parent's centre.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A UI object under parent (a root when parent is null).
GameObject* Node(std::string name, GameObject* parent, Vector2 position = {0, 0}, Vector2 size = {100, 100});
// A node anchored (and pivoted) at `anchor` of its parent, `position` from there.
GameObject* Anchored(std::string name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size);
// A node that fills its parent.
GameObject* Stretched(std::string name, GameObject* parent);
engine::RectTransform* RectOf(GameObject* go);

engine::Image* AddImage(GameObject* go, Color color, std::string sprite = {});
engine::Text* Label(std::string name, GameObject* parent, std::string text, Vector2 position, Vector2 size,
                    int fontSize = 28, Color color = Color::White());
// A button with a background image and a child text "Text".
engine::Button* MakeButton(std::string name, GameObject* parent, std::string caption, Vector2 position,
                           Vector2 size = {320, 72});

// The root of a menu prefab: fills the canvas, starts hidden so nothing on it wakes until the
// menu framework shows it.
GameObject* MenuRoot(std::string name, Color background);

namespace colors {
inline const Color kSea = Color::Hex(0x0b3d5c, 0.92f);
inline const Color kSand = Color::Hex(0xe8c77a);
inline const Color kJungle = Color::Hex(0x2f6b3a);
inline const Color kButton = Color::Hex(0x1d7a4f);
inline const Color kDim = Color::Hex(0x000000, 0.6f);
inline const Color kPanel = Color::Hex(0x14324a, 0.96f);
}  // namespace colors

}  // namespace content::ui
