#pragma once
#include <span>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "game/operations/cutting/Stitching.h"

namespace content {

// Puts the stitching stage on a built patient: one stitch of the stage per wound the patient
// builder made, in the same order, each with the blend shape of the cut it closes, its start and
// end points, its thread, speed factor and axis. Each wound also gets its running thread, a child
// "Line" of Model/Wounds/Wound<i> that the stage redraws as a tube along the wound's thread path,
// and its stitches one by one, "Knot<k>" under its thread, which the stage shows as it makes them.
class StitchingBinder : public OperationBinder<StitchingBinder, Orvanta::Stitching> {
 public:
  static constexpr float THREAD_RADIUS = 0.005f;
  static constexpr int THREAD_SIDES = 6;

  // Fills `stitching.stitches` and its thread builder from the built wounds; every wound shows the
  // scene's hand hint (the tutorial screen's SwipeTutorial), when there is one.
  static void Configure(Orvanta::Stitching& stitching, const PatientParts& parts);

  // Stitch `stitch` of `stitches` of a wound's thread mesh as a mesh of its own, blend shape 0
  // growing it from nothing (0) to made (100).
  static engine::Mesh Knot(const engine::Mesh& thread, size_t stitch, size_t stitches);

  // The running thread through `points`, in the thread's colour.
  static engine::Mesh ThreadLine(std::span<const engine::Vec3> points, engine::Color color);
};

}  // namespace content
