#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "game/operations/cutting/Ultrasound.h"

namespace content {

// The ultrasound stage on a built patient: its scan targets inside the body (Model/Ultrasound/
// Target<i>, on the scan layer, each with its timer and a pale shape the probe's camera shows on
// its dark picture), the dark x-ray shell over the body, the point the probe comes to above the
// targets, and a close view. The patient file's "stages": {"Ultrasound": {...}}:
//   "targets": [{"kind": "baby" | "seed" | "heart", "at": [x, y, z], "size": s}, ...]
//       at: inside the body, from its middle; size: the target's radius (what the probe must find)
//   "shade": [r, g, b, a]   the x-ray shell's colour (default a deep blue, half see-through)
class UltrasoundBinder : public OperationBinder<UltrasoundBinder, Orvanta::Ultrasound> {
 public:
  static constexpr const char* GROUP = "Ultrasound";
  static constexpr const char* XRAY = "XrayDark";
  static constexpr const char* PROBE_POINT = "ProbePoint";
  static constexpr int PICTURE_SIZE = 256;  // texels of the probe's picture

  static void Configure(Orvanta::Ultrasound& ultrasound, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
  // The probe's working model gets its controller, its camera drawing into the scan picture, the
  // progress bar on the probe and the scan monitor that shows the picture on screen.
  static void AttachProbe(engine::SceneObject& tool);
};

}  // namespace content
