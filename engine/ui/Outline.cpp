/*
 * Keeps each outline listed in the UiRegistry while it exists.
 */
#include "engine/ui/Outline.h"

#include "engine/ui/UiRegistry.h"

namespace engine {

Outline::Outline() { UiRegistry::Of(gameObject).Add(*this); }
Outline::~Outline() { UiRegistry::Remove(*this); }

}  // namespace engine
