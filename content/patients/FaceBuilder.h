#pragma once
#include "content/patients/PatientDescriptor.h"
#include "content/patients/PatientParts.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/SceneObject.h"

namespace content {

// Lays the face on the body, under the object `face` (the face animator's object). Eyes, brows
// and tears are sized in eye units (the eye's anchor is scaled by the eye size), so that one face
// animation fits every patient:
//   EyeL, EyeR                      anchors on the skin (L is the patient's own left, on +x)
//     Open                          the open eye, hidden to close it
//       Ball                        pivots at the eye's bottom; squashed to blink, hidden when shut
//         White                     the eye white
//           Pupil                   moved to look around, scaled to widen
//             Highlight
//           Heart                   heart eye, inactive
//     Closed                        the shut-eye line, behind the eye white
//     Tear                          inactive; Tear/Drop runs down the cheek
//   BrowL, BrowR                    anchors; BrowL/Brow turns and rises
//   Mouth                           blend shapes as MouthMesh names them
//     Inside                        tongue and teeth, the same blend shapes
//   CheekL, CheekR                  when the patient has cheeks
class FaceBuilder {
 public:
  static void Build(engine::SceneObject& face, const SurfaceProjector& projector,
                    const PatientDescriptor::Face& descriptor, PatientParts& parts);
};

}  // namespace content
