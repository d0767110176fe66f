#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "game/operations/grasping/AcnePop.h"

namespace content {

// The pimple stage on a built patient: the pimple (Model/Acne, with its base, its body and its
// burst) on the skin where the patient file's "stages": {"AcnePop": {...}} points, the static
// hand beside it and a close view of both.
//   "direction": [x, y, z]  from the body's middle toward the pimple (default: upper front)
//   "size": s               the pimple's radius at full size (default 0.085)
//   "color", "baseColor"    of its head and its red base
class AcnePopBinder : public OperationBinder<AcnePopBinder, Orvanta::AcnePop> {
 public:
  static constexpr const char* ACNE = "Acne";
  static constexpr const char* STATIC_HAND = "StaticHand";

  static void Configure(Orvanta::AcnePop& acnePop, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
