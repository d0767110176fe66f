/*
 * Keeps each group listed in the UiRegistry from construction to destruction.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/UiRegistry.h"

namespace engine {

CanvasGroup::CanvasGroup() { UiRegistry::Of(gameObject).Add(*this); }
CanvasGroup::~CanvasGroup() { UiRegistry::Remove(*this); }

}  // namespace engine
