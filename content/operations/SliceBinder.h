#pragma once
#include "content/patients/PatientParts.h"

namespace Orvanta {
class Slice;
}

namespace content {

// Puts the scalpel stage on a built patient: one cut of the stage per cut the patient builder made,
// in the same order, each with its blend shape, start and end points, speed factor and axis, and a
// guide line on the cut's "GuideLine" strip.
class SliceBinder {
 public:
  // Fills `slice.sliceables` from the built cuts. Each cut's start point is turned so that the
  // scalpel, which cuts toward its own +x, faces along the cut: toward +X on an X cut, toward -Z on
  // a Z cut. The patient's body becomes its `fruitSkinnedMesh` when it has none yet.
  static void Configure(Orvanta::Slice& slice, const PatientParts& parts);
  // Adds a configured Slice to the patient's root; the patient factory's binder for the stage.
  static Orvanta::Slice& Bind(PatientParts& parts);
  // The stage kind's entries: the patient's operation table and the patient factory's binder.
  static void Register();
};

}  // namespace content
