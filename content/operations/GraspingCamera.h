#pragma once
#include <vector>

#include "content/operations/OperationCamera.h"
#include "content/patients/PatientParts.h"

namespace engine {
class VirtualCamera;
}

namespace content {

// The tweezers stages' close view: from high over the front, so that the tweezers steered on their
// plane above the patient, the things on the skin and the waste tray beside the patient all show.
class GraspingCamera {
 public:
  static constexpr float ELEVATION = 52.0f;

  static engine::VirtualCamera* Frame(const PatientParts& parts, std::vector<OperationCamera::Segment> segments,
                                      const char* name);
};

}  // namespace content
