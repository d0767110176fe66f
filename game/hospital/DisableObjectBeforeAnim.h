#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace Orvanta::Hospital {

// Beside an upgrade animation: the older objects the new one replaces. They shrink away while it
// comes in, and stay active at scale 0.
class DisableObjectBeforeAnim : public engine::Component {
 public:
  static constexpr float SHRINK_DELAY = 0.5f;
  static constexpr float SHRINK_SECONDS = 0.3f;

  std::vector<engine::Ref<engine::SceneObject>> _objects;

  // The shrink runs the same whether the new object comes in animated or at once.
  void Disable(float timeScale);
};

}  // namespace Orvanta::Hospital
