#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/grasping/BigWorm.h"

namespace content {

// Puts the big-worm stage on a built patient: the worm poking out of the patient at the place its
// file's "stages": {"BigWorm": {"fromCentre" or "cut" and "at"?, "length"?, "radius"?, "color"?,
// "tweezerAngle"?}} names (its head that far from the body's centre, or "at" 0..1 along that cut),
// turned so that pulling draws it up and out;
// a close view of the worm and a second view that takes in the patient and the waste tray beside it.
class BigWormBinder : public OperationBinder<BigWormBinder, Orvanta::BigWorm> {
 public:
  static void Configure(Orvanta::BigWorm& stage, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
