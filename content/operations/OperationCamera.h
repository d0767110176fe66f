#pragma once
#include <utility>
#include <vector>

#include "content/patients/PatientParts.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Math.h"

namespace content {

// A stage's close view of a patient: in front of and above the places the stage works on, far enough
// back to keep the face in the picture, so the player sees the tool on the skin and the patient react.
class OperationCamera {
 public:
  struct Segment {
    engine::Ref<engine::SceneObject> start;
    engine::Ref<engine::SceneObject> end;
  };

  // The child `name` of the patient's root with its virtual camera, placed to frame the segments,
  // the eyes and the mouth; `toolReach` (root space, from each segment's start) keeps the tool's handle
  // in the frame too. Null when the patient has no root or no segment.
  static engine::VirtualCamera* Frame(const PatientParts& parts, const std::vector<Segment>& segments, const char* name,
                                      engine::Vec3 toolReach = engine::Vec3(0.0f));
};

}  // namespace content
