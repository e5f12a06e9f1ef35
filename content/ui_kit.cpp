/*
 * Creates menu widgets as GameObjects that carry a RectTransform. Node is the base the other
 * builders go through: it makes the object, parents it and sets its rectangle, and they add
 * anchors, stretching or widgets on top. Callers own the layout and may change the returned object
 * or widget afterwards.
 */
#include "content/ui_kit.h"

namespace content::ui {

GameObject* Node(std::string name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(std::move(name));
  // A null parent leaves the object a root, as MenuRoot needs.
  if (parent) go->transform().SetParent(&parent->transform(), false);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return go;
}

GameObject* Anchored(std::string name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = Node(std::move(name), parent, position, size);
  engine::RectTransform* rect = RectOf(go);
  // Equal minimum and maximum anchors pin the node to one point of the parent, so size is its real
  // size. The pivot is the node's own centre, so position says where that centre lies relative to
  // the anchor.
  rect->SetAnchors(anchor, anchor);
  rect->pivot = {0.5f, 0.5f};
  return go;
}

GameObject* Stretched(std::string name, GameObject* parent) {
  GameObject* go = Node(std::move(name), parent);
  RectOf(go)->Stretch();
  return go;
}

// Relies on the RectTransform that Node adds, so pass it objects built here.
engine::RectTransform* RectOf(GameObject* go) { return go->GetComponent<engine::RectTransform>(); }

engine::Image* AddImage(GameObject* go, Color color, std::string sprite) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

engine::Text* Label(std::string name, GameObject* parent, std::string text, Vector2 position, Vector2 size,
                    int fontSize, Color color) {
  GameObject* go = Node(std::move(name), parent, position, size);
  auto* label = go->AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

engine::Button* MakeButton(std::string name, GameObject* parent, std::string caption, Vector2 position,
                           Vector2 size) {
  GameObject* go = Node(std::move(name), parent, position, size);
  AddImage(go, colors::kButton, "button");
  auto* button = go->AddComponent<engine::Button>();
  engine::Text* text = Label("Text", go, std::move(caption), {0, 0}, size, 30);
  // Stretching ties the caption to the button's rectangle, so it follows if the button is resized
  // later.
  ui::RectOf(&text->gameObject())->Stretch();
  return button;
}

GameObject* MenuRoot(std::string name, Color background) {
  GameObject* root = Stretched(std::move(name), nullptr);
  AddImage(root, background);
  root->SetActive(false);
  return root;
}

}  // namespace content::ui
