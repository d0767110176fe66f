#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/patients/PatientParts.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/JsonReader.h"

namespace content {

// The little toy-like things the tweezers stages work with, authored in a patient's stage data:
//   "objects": [{"kind": "pebble" | "shard" | "bug" | "pit" | "worm" | "heart" | "capsule" | "seed",
//                "at": [x, y] (seen from the front) or "top": [x, z] (seen from above),
//                "size", "tweezerAngle", "color"?, "sink"? (0..1 of its size into the skin)}]
//   "spots":   [{"at" or "top", "color"?}]  (where placement objects are set down)
// Objects and spots sit on the patient's skin, turned along its normal, under the patient's model.
class GraspingProps {
 public:
  struct Prop {
    std::string kind;
    bool fromTop = false;
    engine::Vec2 at{0.0f};
    float size = 0.06f;
    float tweezerAngle = 6.0f;
    float sink = 0.35f;
    std::optional<engine::Color> color;
  };

  static std::vector<Prop> ReadObjects(const engine::JsonReader& stage, const std::string& field);
  static std::vector<Prop> ReadSpots(const engine::JsonReader& stage, const std::string& field);

  // Over a built patient: reads its skin once for every object and spot laid on it.
  explicit GraspingProps(const PatientParts& parts);

  // A removable object (removable layer, a collider the tweezers find it by) or a placement object,
  // on the skin under the patient's model, named `name`; made again when the patient has it already.
  engine::SceneObject* BuildObject(const Prop& prop, const std::string& name, bool removable) const;
  // A placement spot: a small ring on the skin, its up along the skin's normal.
  engine::SceneObject* BuildSpot(const Prop& prop, const std::string& name) const;

 private:
  struct Seat {
    engine::Vec3 point;
    engine::Vec3 normal;
  };
  std::optional<Seat> SeatOf(const Prop& prop) const;
  engine::SceneObject& FreshChild(const std::string& name) const;

  const PatientParts& parts_;
  std::shared_ptr<const SurfaceProjector> projector_;
};

}  // namespace content
