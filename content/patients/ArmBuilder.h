#pragma once
#include <memory>

#include "content/patients/PatientDescriptor.h"
#include "content/patients/PatientParts.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"

namespace content {

// Two small arms on the body's sides, each an animated pivot:
//   ArmL, ArmR          at the shoulder, local +x pointing out of the body; each has an Animator
//     Swing             turned by the arm animations (rest: hanging down and out)
//       Arm             the capsule and its round hand along +x
// ArmR is ArmL mirrored (a -1 x scale on ArmR, and a -1 z scale on its Arm so the mesh itself is not
// drawn inside out), so one arm animation moves both arms as mirror images.
class ArmBuilder {
 public:
  static constexpr float REST_ANGLE = -55.0f;  // Swing's turn about z when hanging

  static void Build(engine::SceneObject& model, const SurfaceProjector& projector, const PatientDescriptor::Arms& arms,
                    std::shared_ptr<const engine::AnimatorController> controller, PatientParts& parts);
};

}  // namespace content
