#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/grasping/PlaceObject.h"

namespace content {

// Puts the placement stage on a built patient from its stage data:
//   "stages": {"PlaceObject": {"objects": [...], "spots": [...]}}
// (as GraspingProps reads them), and frames the stage's close view over the spots and the tray.
class PlaceObjectBinder : public OperationBinder<PlaceObjectBinder, Orvanta::PlaceObject> {
 public:
  static void Configure(Orvanta::PlaceObject& stage, const PatientParts& parts);
  // At least one object and at least as many spots as objects.
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
