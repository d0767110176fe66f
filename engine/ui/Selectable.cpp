/*
 * Decides whether an element can take input by walking from its own object up through the parents,
 * where one enabled, non-interactable canvas group is enough to refuse, and reads selection from
 * the event system.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  const UiRegistry& registry = UiRegistry::Of(gameObject);
  for (const SceneObject* o = &gameObject; o; o = o->Parent())
    if (const UiRegistry::Entry* entry = registry.Find(*o))
      for (const CanvasGroup* g : entry->groups)
        if (g->Enabled() && !g->IsDestroyed() && !g->interactable) return false;
  return true;
}

bool Selectable::IsSelected() const {
  EventSystem* events = GetWorld().FindService<EventSystem>();
  return events && events->SelectedObject() == &gameObject;
}

void Selectable::OnDisable() {
  // Without this reset, an element disabled in mid-press would still report itself as held once
  // enabled again.
  held_ = false;
  pointerInside_ = false;
}

}  // namespace engine
