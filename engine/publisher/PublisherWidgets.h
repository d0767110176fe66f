#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
class World;

// Builds the plain screens of the built-in ad network and analytics panel. Every element gets a
// rect transform; place it with RectTransform::Place or Stretch.
class PublisherWidgets {
 public:
  // A canvas at the root of the scene that survives scene reloads.
  static Canvas& Screen(World& world, const std::string& name, int sortingOrder);
  static RectTransform& Element(SceneObject& parent, const std::string& name);
  static Image& Panel(SceneObject& parent, const std::string& name, Color color);
  // Labels take no taps, so they never hide a button beneath.
  static Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float fontSize);
  // A face image with a button and a label filling it.
  static Button& TextButton(SceneObject& parent, const std::string& name, const std::string& label, Color face);
  static Text* ButtonLabel(const Button& button);
  static RectTransform& RectOf(const Button& button);
};

}  // namespace engine
