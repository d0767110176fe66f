#pragma once
#include <string>

#include "content/patients/PatientParts.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

// Which binder puts the operation of each stage kind on a built patient; the patient factory
// looks them up here.
class OperationBinders {
 public:
  // Adds and configures the operation of one stage kind on a built patient.
  using Binder = void (*)(PatientParts& parts);
  // Reads the stage's own data of a patient file at start-up, throwing engine::ContentError naming
  // the file and the field when it does not fit, so that no patient fails in play.
  using Check = void (*)(const PatientDescriptor& patient, const std::string& file);

  // Every stage kind the game builds, each through its binder's Register: the one table of kinds.
  static void RegisterAll();
  static void Add(Orvanta::EOperationType kind, Binder binder, Check check = nullptr);
  // Null when no binder was registered for the kind.
  static Binder Find(Orvanta::EOperationType kind);
  // Runs the kind's check on a patient that carries it; nothing when the kind has none.
  static void CheckPatient(Orvanta::EOperationType kind, const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
