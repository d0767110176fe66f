#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "engine/math/Math.h"
#include "game/operations/cutting/BandAid.h"

namespace content {

// Puts the band-aid stage on a built patient from its "stages": {"BandAid": {...}} data: the
// patient's own plaster, a beige strip with a white pad and rounded ends laid on the skin over
// the wound, its sticking motion (held off the skin at 0, pressed on from the start end to the
// other as "MotionTime" goes to 1), the drag span between its ends and the stage's close camera.
//
//   "BandAid": {"cut": i  or  "at": [x, y], "angle"?: degrees (0: across),   front points, as cuts
//               "length"?, "width"?, "axis"?: "X" | "Z", "color"?, "padColor"?}
// Strokes run along the axis from the plaster's lower end (left on X, near on Z) to the other.
class BandAidBinder : public OperationBinder<BandAidBinder, Orvanta::BandAid> {
 public:
  static constexpr int LIFT_NODES = 6;  // blend shapes along the strip, pressed on one after the other
  static constexpr float MIN_SPAN = 0.05f;

  static void Configure(Orvanta::BandAid& bandAid, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
