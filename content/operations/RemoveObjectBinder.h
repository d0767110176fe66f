#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/grasping/RemoveObject.h"

namespace content {

// Puts the removal stage on a built patient from its stage data:
//   "stages": {"RemoveObject": {"objects": [...], "wasteTrayShouldReturn"?: bool,
//                               "useType"?: "RemoveObject" | "Baby" (found straight under the tip),
//                               "placement"?: {"objects": [...], "spots": [...]}}}
// (objects and spots as GraspingProps reads them), and frames the stage's close view over the
// objects, the face and the tray beside the patient.
class RemoveObjectBinder : public OperationBinder<RemoveObjectBinder, Orvanta::RemoveObject> {
 public:
  static void Configure(Orvanta::RemoveObject& stage, const PatientParts& parts);
  // The tweezers' controller on their working model, its jaws and tip found, the model moved so that
  // the tips meet at the tool's pivot (where the tweezers hold things) with the handle rising from them.
  static void AttachTweezers(engine::SceneObject& tool);
  // Something to remove or to place, and a spot for every object to place.
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
