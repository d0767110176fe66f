#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/grasping/Vacuum.h"

namespace content {

// Puts the vacuum stage on a built patient: its worms, lying in the patient's cuts as its file's
// "stages": {"Vacuum": {"worms": [{"cut", "at"?, "color"?, "scale"?}], ...}} places them ("at" 0..1 along the
// cut from its start; "scale" of the toy worm's own size), a close view of them and where the vacuum hovers.
class VacuumBinder : public OperationBinder<VacuumBinder, Orvanta::Vacuum> {
 public:
  static void Configure(Orvanta::Vacuum& vacuum, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
