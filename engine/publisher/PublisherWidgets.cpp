/*
 * Assembles UI objects from code in layers. Element makes a child object with a rect transform,
 * Panel and Label add a graphic to such a child, and TextButton puts a Button on a panel with a
 * label beneath it. Screen makes the root canvas that these can hang from.
 */
#include "engine/publisher/PublisherWidgets.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

Canvas& PublisherWidgets::Screen(World& world, const std::string& name, int sortingOrder) {
  SceneObject& root = world.CreateObject(name);
  world.DontDestroyOnLoad(root);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.minimumSize = Canvas::PortraitLayoutMinimum();
  root.AddComponent<RectTransform>();
  return canvas;
}

RectTransform& PublisherWidgets::Element(SceneObject& parent, const std::string& name) {
  SceneObject& object = parent.GetWorld().CreateObject(name, &parent);
  return object.AddComponent<RectTransform>();
}

Image& PublisherWidgets::Panel(SceneObject& parent, const std::string& name, Color color) {
  Image& image = Element(parent, name).gameObject.AddComponent<Image>();
  image.color = color;
  return image;
}

Text& PublisherWidgets::Label(SceneObject& parent, const std::string& name, const std::string& text, float fontSize) {
  Text& label = Element(parent, name).gameObject.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.bold = true;
  label.raycastTarget = false;
  return label;
}

Button& PublisherWidgets::TextButton(SceneObject& parent, const std::string& name, const std::string& label,
                                     Color face) {
  Image& image = Panel(parent, name, face);
  // The button shares an object with its face image, while the text is a child that takes no
  // raycasts.
  Button& button = image.gameObject.AddComponent<Button>();
  // ButtonLabel looks this child up by the name "Label", so the two strings must change together.
  Text& text = Label(image.gameObject, "Label", label, 48.0f);
  text.color = Color(0.1f, 0.1f, 0.12f, 1.0f);
  text.GetRectTransform()->Stretch();
  return button;
}

// Null when the button has no child of that name or the child has no Text.
Text* PublisherWidgets::ButtonLabel(const Button& button) {
  const SceneObject* label = button.gameObject.FindChild("Label");
  return label ? label->GetComponent<Text>() : nullptr;
}

// Dereferenced without a check, so the button's object must have a RectTransform, as those made by
// TextButton do.
RectTransform& PublisherWidgets::RectOf(const Button& button) {
  return *button.gameObject.GetComponent<RectTransform>();
}

}  // namespace engine
