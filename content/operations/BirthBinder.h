#pragma once
#include <string>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"
#include "game/operations/grasping/Birth.h"

namespace content {

// Puts the birth stage on a built patient. Its data, under the patient file's "stages":
//   "Birth": {"at": [x, y], "size"?, "lift"?, "tweezerAngle"?, "color"?, "stripeColor"?}
// A little baby of the patient's own kind, with a face, lies half in the skin where the front
// point [x, y] lands, low enough for the tweezers' tip to come over it; the tweezers draw it "lift" up to the cutting
// spot, where its cord hangs down into the patient. Once the cord is cut it lies on the table beside the patient.
class BirthBinder : public OperationBinder<BirthBinder, Orvanta::Birth> {
 public:
  struct Baby {
    engine::Vec2 at{0.0f};
    float size = 0.1f;
    float lift = 0.32f;
    float tweezerAngle = 8.0f;
    engine::Color color{0.36f, 0.7f, 0.24f, 1.0f};
    engine::Color stripeColor{0.1f, 0.36f, 0.12f, 1.0f};
  };

  // The baby of the stage's data; throws engine::ContentError naming the file and the field.
  static Baby ReadBaby(const engine::JsonReader& birth);
  static void Check(const PatientDescriptor& patient, const std::string& file);
  static void Configure(Orvanta::Birth& stage, const PatientParts& parts);
};

}  // namespace content
