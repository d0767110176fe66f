#pragma once
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"

namespace content {

// Builds a screen of the user interface from assets/screens/<screen>.json, looked up as
// "Screens/<screen>", with the look of assets/screens/style.json (see ScreenStyle).
//
// The descriptor: {"name", "sortingOrder", "active", "children": [node, ...]}. The root becomes a
// screen-space canvas named "name"; each node an object of its own, with a RectTransform and:
//   rect    nothing else (a container, or a place for code to use)
//   group   a CanvasGroup: alpha, interactable, blocksRaycasts
//   canvas  a nested Canvas that sorts on its own: sortingOrder
//   panel   a rounded Image: color, radius, outlineColor/outlineDistance, shadowColor/shadowOffset/shadowGrow
//   image   an Image: sprite (an icon name) or shape ("rounded" with radius, "circle"), color,
//           preserveAspect, fillMethod (horizontal, vertical, radial)/fillOrigin/fillAmount/fillClockwise
//   text    a Text: text, fontSize, color, alignment (upperLeft .. lowerRight, or left, center, right),
//           bold, wrap, outlineColor/outlineDistance
//   button  a chunky Button: a rounded body (color, radius) over a darker lip (lipColor, lipHeight),
//           optional shadow, outline and gloss (shineColor), a "Label" child (label, fontSize, labelColor,
//           labelOutlineColor, labelOutlineDistance) and an "Icon" child (icon, iconSize, iconColor),
//           interactable, pressedScale. GetComponent<Image>() on it finds the body.
// Every node: name, kind, style, anchor (both anchors) or anchorMin/anchorMax, pivot, position
// (anchored position), size (size delta), stretch (fill the parent, inset by a number or [left,
// bottom, right, top]), scale (number or [x, y]), rotation (degrees), raycast (whether its graphics
// take taps), active, appear and pulse (a ScreenAnimator), children, and landscape: where the node
// rests instead on a screen wider than tall (anchor or anchorMin/anchorMax, pivot, position, size;
// what it leaves out stays as in portrait), kept by an AspectPlacement.
// A node may take its fields from a style ("style": "primaryButton") and override any of them.
//
// Contract with game code and the bot: every object carries exactly the name its node gives, names
// are unique among siblings, and a node's path from the root ("normalMenu/startButton") finds it
// whether it is active or not. Builder-made parts of a button are named "Label" and "Icon".
// The tree is built inactive and switched on at the end, so components wake fully configured.
// A descriptor that does not fit stops with engine::ContentError naming the file and the field
// ("screens/win_menu.json: field 'children[2].fontSize': expected a number"); nothing is left in the
// world.
class ScreenBuilder {
 public:
  static engine::SceneObject& Build(engine::World& world, const std::string& screen,
                                    engine::SceneObject* parent = nullptr);
  static engine::SceneObject& Build(engine::World& world, const engine::JsonReader& descriptor,
                                    engine::SceneObject* parent = nullptr);

  // The object at "Path/To/Node" below `root` (one child name per segment), or null.
  static engine::SceneObject* Find(const engine::SceneObject& root, std::string_view path);
  // The same for a node the game attaches to: its absence is an error of the screen's file
  // (assets/screens/<screen>.json), naming the path.
  static engine::SceneObject& Require(const engine::SceneObject& root, const std::string& screen,
                                      std::string_view path);
  template <class T>
  static T* Find(const engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = Find(root, path);
    return object ? object->GetComponent<T>() : nullptr;
  }
};

}  // namespace content
