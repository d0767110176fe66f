#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "game/operations/cutting/Clean.h"

namespace content {

// The cleaning stage on a built patient: the dirt layer (Model/Dirt), a thin shell over the body
// whose small paint texture holds dirt in patches where the patient file's
// "stages": {"Clean": {...}} puts them, the point the cotton comes to above them, and a close view.
//   "spots": [{"direction": [x, y, z], "radius": r}, ...]  from the body's middle toward each patch
//   "color": [r, g, b]    of the dirt (default a muddy brown)
//   "texture": n          the dirt texture's size in texels, 16..512 (default 128)
//   "threshold": f        the share of dirt that may stay, 0..1 (default 0.03)
// Patches must face upward: the cotton rides over the patient from above.
class CleanBinder : public OperationBinder<CleanBinder, Orvanta::Clean> {
 public:
  static constexpr const char* DIRT = "Dirt";
  static constexpr const char* COTTON_POINT = "CottonPoint";
  static constexpr float SHELL_LIFT = 0.008f;  // the dirt's height over the skin
  static constexpr float BRUSH_RADIUS = 0.15f;

  static void Configure(Orvanta::Clean& clean, const PatientParts& parts);
  static void Check(const PatientDescriptor& patient, const std::string& file);
  // The cotton's working model gets its controller, its body and its brush, which wipes the dirt's
  // alpha only.
  static void AttachCotton(engine::SceneObject& tool);
};

}  // namespace content
