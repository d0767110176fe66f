#pragma once
#include "engine/core/Component.h"

namespace engine {

// Settings shared by everything below an object. Nested groups multiply their alpha; any group that
// is not interactable, or does not block raycasts, switches that off for its whole subtree.
class CanvasGroup : public Component {
 public:
  CanvasGroup();
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
