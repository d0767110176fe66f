#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/math/Math.h"
#include "game/operations/cutting/Shave.h"

namespace content {

// Puts the shaving stage on a built patient from its "stages": {"Shave": {...}} data: tufts of
// hair grown in a grid over a patch of the skin seen from above (where the shaver rides), each a
// hair group with its renderer, trigger collider and puff of hair bits; the limit box round them,
// a pulsing outline on the skin round the patch and the stage's close camera.
//
//   "Shave": {"from": [x, z], "to": [x, z],        the patch, in the body's space seen from above
//             "columns", "rows",                   tufts across x and along z
//             "jitter"?: 0..0.5 of a cell, "seed"?, "color",
//             "strands"?, "length"?, "thickness"?}  hairs of a tuft and their size
// A patient with a shaving stage must have the data: without hair the stage would be over as soon
// as it starts.
class ShaveBinder : public OperationBinder<ShaveBinder, Orvanta::Shave> {
 public:
  static constexpr const char* PARTICLE_PREFAB = "Particles/ShaveHair/";  // + the patient's name
  static constexpr float LIMIT_MARGIN = 0.05f;  // the shaver may go this far past the outer tufts

  struct HairPatch {
    engine::Vec2 from{0.0f}, to{0.0f};
    int columns = 1, rows = 1;
    float jitter = 0.3f;
    int seed = 1;
    engine::Color color{0.3f, 0.2f, 0.12f, 1.0f};
    int strands = 8;
    float length = 0.06f;
    float thickness = 0.006f;

    static HairPatch Read(const engine::JsonReader& data);
    // Where each tuft grows, from above, row by row.
    std::vector<engine::Vec2> TuftPlaces() const;
  };

  static void Configure(Orvanta::Shave& shave, const PatientParts& parts);
  // Every tuft must land on the patient's skin.
  static void Check(const PatientDescriptor& patient, const std::string& file);

  // The shaver's working model gets its controller, rigid body, trigger collider and marker.
  static void AttachShaver(engine::SceneObject& tool);
};

}  // namespace content
