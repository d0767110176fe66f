/*
 * Folds the groups of every ancestor into one node, starting at the parent because Visit applies
 * the object's own.
 */
#include "engine/ui/CanvasWalker.h"

namespace engine {

UiNode CanvasWalker::GroupsAbove(const SceneObject& object) {
  UiNode node;
  const UiRegistry& registry = UiRegistry::Of(object);
  for (const SceneObject* o = object.Parent(); o; o = o->Parent())
    if (const UiRegistry::Entry* entry = registry.Find(*o)) Apply(*entry, node);
  return node;
}

}  // namespace engine
