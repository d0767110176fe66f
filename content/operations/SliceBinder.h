#pragma once
#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/cutting/Slice.h"

namespace content {

// Puts the scalpel stage on a built patient: one cut of the stage per cut the patient builder made,
// in the same order, each with its blend shape, start and end points, speed factor and axis, and a
// guide line on the cut's "GuideLine" strip.
class SliceBinder : public OperationBinder<SliceBinder, Orvanta::Slice> {
 public:
  // Fills `slice.sliceables` from the built cuts. Each cut's start point is turned so that the
  // scalpel, which cuts toward its own +x, faces along the cut: toward +X on an X cut, toward -Z on
  // a Z cut.
  static void Configure(Orvanta::Slice& slice, const PatientParts& parts);
};

}  // namespace content
