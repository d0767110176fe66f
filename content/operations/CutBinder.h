#pragma once
#include <string>
#include <vector>

#include "content/operations/OperationBinder.h"
#include "content/patients/PatientParts.h"
#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"
#include "game/operations/cutting/Cut.h"

namespace content {

// Puts the scissors stage on a built patient. Its data, under the patient file's "stages":
//   "Cut": {"points": [{"at": [x, y], "length"?, "radius"?, "knob"?, "color"?, "knobColor"?}, ...]}
// Each point is a sprout growing out of the skin where the front point [x, y] lands, out toward
// the camera and a little upward, across the plane the scissors close in: a short stub that stays,
// and a stalk with its knob that drops off once snipped. The scissors close with the middle of
// their blades on the stalk, just over the stub. Points are cut in the order given.
class CutBinder : public OperationBinder<CutBinder, Orvanta::Cut> {
 public:
  static constexpr float BLADE_REACH = 0.12f;  // from the scissors' pivot to where their blades cross the stalk
  static constexpr float STUB_SHARE = 0.3f;    // of the stalk's length, left on the skin
  static constexpr float LEAN_UP = 0.5f;       // how much of "up" the sprout takes on top of the skin's normal

  struct Point {
    engine::Vec2 at{0.0f};
    float length = 0.12f;
    float radius = 0.012f;
    float knob = 0.03f;
    engine::Color color{0.45f, 0.7f, 0.25f, 1.0f};
    engine::Color knobColor{0.55f, 0.8f, 0.3f, 1.0f};
  };

  // The points of the stage's data; throws engine::ContentError naming the file and the field.
  static std::vector<Point> ReadPoints(const engine::JsonReader& cut);
  // At start-up: a patient that carries the stage has at least one fitting point.
  static void Check(const PatientDescriptor& patient, const std::string& file);
  // Builds the sprouts on the skin, fills `cut.cutPoints` and `cut.cutPieces`, and frames the
  // stage's camera over them.
  static void Configure(Orvanta::Cut& cut, const PatientParts& parts);
  // Where the scissors' pivot goes to close on a stalk at `spot`.
  static engine::Vec3 PivotFor(engine::Vec3 spot);
};

}  // namespace content
