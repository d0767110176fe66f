/*
 * Closes an injection step: it logs the ratio and, once that reaches 1, marks the point finished
 * and switches off its colliders and marker.
 */
#include "game/operations/grasping/IInject.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Orvanta {

void IInject::Report(float injectionRatio) {
  engine::Log::Debug("Inject " + std::to_string(injectionRatio));
  // Anything below 1 leaves the point open, 0.99 included.
  if (injectionRatio < 1.0f) return;
  finished = true;
  for (engine::Collider* collider : gameObject.GetComponents<engine::Collider>()) collider->SetEnabled(false);
  if (engine::SceneObject* marker = gameObject.FindChild(MARKER)) marker->SetActive(false);
}

}  // namespace Orvanta
