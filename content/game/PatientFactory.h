#pragma once
#include <functional>

#include "content/patients/PatientParts.h"
#include "engine/core/World.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

// Turns the patient descriptors into the level manager's templates "Fruits/<Name>": the visual tree
// of the patient builder with the patient component, one operation per stage kind it carries,
// configured from its built parts, and its face.
class PatientFactory {
 public:
  // Adds and configures the operation of one stage kind on a built patient.
  using OperationBinder = std::function<void(PatientParts& parts)>;

  static void RegisterBinder(Orvanta::EOperationType kind, OperationBinder binder);
  static void RegisterPrefabs(engine::World& world);
};

}  // namespace content
