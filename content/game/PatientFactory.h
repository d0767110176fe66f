#pragma once
#include <string>
#include <vector>

#include "content/patients/PatientDescriptor.h"
#include "engine/core/World.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

// Turns the patient descriptors into the level manager's templates "Fruits/<Name>": the visual tree
// of the patient builder with the patient component, one operation per stage kind it carries,
// configured from its built parts by the stage kind's binder (OperationBinders), and its face.
class PatientFactory {
 public:
  // A patient file read and checked, its stage kinds in file order.
  struct PatientTemplate {
    std::string name;
    std::string file;
    PatientDescriptor descriptor;
    std::vector<Orvanta::EOperationType> kinds;
  };
  using PatientTemplates = std::vector<PatientTemplate>;

  // Reads every patient file and checks each of its stages' data (needs OperationBinders::RegisterAll);
  // the first fault in file order throws. Touches no world, so start-up may run it on its own thread.
  static PatientTemplates ReadPatients();
  static void RegisterPrefabs(engine::World& world, const PatientTemplates& patients);
  static void RegisterPrefabs(engine::World& world);  // reads them first
};

}  // namespace content
