#pragma once
#include "engine/core/World.h"

namespace content {

// Turns the patient descriptors into the level manager's templates "Fruits/<Name>": the visual tree
// of the patient builder with the patient component, one operation per stage kind it carries,
// configured from its built parts by the stage kind's binder (OperationBinders), and its face.
class PatientFactory {
 public:
  static void RegisterPrefabs(engine::World& world);
};

}  // namespace content
