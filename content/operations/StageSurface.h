#pragma once
#include <memory>
#include <optional>

#include "content/patients/PatientDescriptor.h"
#include "content/patients/PatientParts.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/math/Math.h"

namespace content {

// Where a stage's props sit on a patient's skin, in the body's own space: the built body's
// surface, or for start-up checks the same surface made again from the patient file.
class StageSurface {
 public:
  static constexpr float BODY_DETAIL = 5.0f;  // as the patient builder makes the body

  // Null when the patient has no body mesh; shared by every stage of that built patient.
  static std::shared_ptr<const SurfaceProjector> Of(const PatientParts& parts);
  static std::shared_ptr<const SurfaceProjector> Of(const PatientDescriptor& patient);

  // While one lives, the skin made from a patient file is made once and shared by all the stage
  // checks of that patient (they may run on several threads). The patients must outlive it.
  class SharedSkins {
   public:
    SharedSkins();
    ~SharedSkins();
    SharedSkins(const SharedSkins&) = delete;
    SharedSkins& operator=(const SharedSkins&) = delete;
  };

  // The skin straight below a point seen from above (x, z), the way the shaver finds it.
  static std::optional<SurfaceHit> FromAbove(const SurfaceProjector& skin, engine::Vec2 xz);
};

}  // namespace content
