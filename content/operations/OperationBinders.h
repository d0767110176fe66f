#pragma once
#include "content/patients/PatientParts.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

// Which binder puts the operation of each stage kind on a built patient; the patient factory
// looks them up here.
class OperationBinders {
 public:
  // Adds and configures the operation of one stage kind on a built patient.
  using Binder = void (*)(PatientParts& parts);

  // Every stage kind the game builds, each through its binder's Register: the one table of kinds.
  static void RegisterAll();
  static void Add(Orvanta::EOperationType kind, Binder binder);
  // Null when no binder was registered for the kind.
  static Binder Find(Orvanta::EOperationType kind);
};

}  // namespace content
