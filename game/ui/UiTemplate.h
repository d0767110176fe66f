#pragma once
#include "engine/core/SceneObject.h"

namespace Orvanta::UI {

// Copies a template tree of user-interface objects: names, active flags, layers, scale and rotation,
// and the engine's interface components (rect transform, canvas group, image, text, outline, legacy
// animation) with their settings. Other components are left out; whoever copies adds its own
// behaviour to the copy. The copy is built hidden and shown at the end, so its components wake
// fully configured.
class UiTemplate {
 public:
  static engine::SceneObject& Copy(const engine::SceneObject& original, engine::SceneObject* parent);

  UiTemplate() = delete;

 private:
  static void CopyInto(const engine::SceneObject& original, engine::SceneObject& copy);
};

}  // namespace Orvanta::UI
