#pragma once
#include <span>

#include "content/patients/PatientParts.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Orvanta {
class Stitching;
}

namespace content {

// Puts the stitching stage on a built patient: one stitch of the stage per wound the patient
// builder made, in the same order, each with the blend shape of the cut it closes, its start and
// end points, its thread, speed factor and axis. Each wound also gets its running thread, a child
// "Line" of Model/Wounds/Wound<i> that the stage redraws as a tube along the wound's thread path.
class StitchingBinder {
 public:
  static constexpr float THREAD_RADIUS = 0.005f;
  static constexpr int THREAD_SIDES = 6;

  // Fills `stitching.stitches` and its thread builder from the built wounds; every wound shows the
  // scene's hand hint (the tutorial screen's SwipeTutorial), when there is one. The patient's body
  // becomes its `fruitSkinnedMesh` when it has none yet.
  static void Configure(Orvanta::Stitching& stitching, const PatientParts& parts);
  // Adds a configured Stitching to the patient's root; the patient factory's binder for the stage.
  static Orvanta::Stitching& Bind(PatientParts& parts);
  // The stage kind's entries: the patient's operation table and the patient factory's binder.
  static void Register();

  // The running thread through `points`, in the thread's colour.
  static engine::Mesh ThreadLine(std::span<const engine::Vec3> points, engine::Color color);
};

}  // namespace content
