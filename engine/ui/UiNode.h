#pragma once
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Outline;
class SceneObject;

// One object of a canvas as the walk over it sees it: where it is on screen and what the canvas
// groups above it allow.
struct UiNode {
  const SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  RectTransform::Pose pose;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  const Outline* outline = nullptr;
};

}  // namespace engine
