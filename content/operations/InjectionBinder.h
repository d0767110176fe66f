#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "game/operations/grasping/Injection.h"

namespace content {

// Puts the injection stage on a built patient from its file's
//   "stages": {"Injection": {"effect": "carambola" | "citronLegs" | "physalisLeaf" | "artichokeLeaf" | "swell",
//                            "points": [{"top": [x, z] (seen from above) or "at": [x, y] (from the front),
//                                        "size"?, "part"? (citronLegs: the leg, one of the patient's parts),
//                                        "lean"? (leaves: degrees outward from the skin's normal)}],
//                            "color"?, "freshColor"?}}
// Each point sits on the skin with its up along the skin's normal and carries its effect's meshes;
// the syringe hovers above the points, and a close view frames them with the face.
class InjectionBinder : public OperationBinder<InjectionBinder, Orvanta::Injection> {
 public:
  static constexpr float POINT_REACH = 0.09f;  // the point's trigger: the needle glides just above the skin

  static void Configure(Orvanta::Injection& injection, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
};

}  // namespace content
