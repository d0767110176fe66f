#include "content/operations/BigWormBinder.h"

#include <vector>

#include "content/operations/BigWormBuilder.h"
#include "content/operations/GraspingCamera.h"
#include "content/operations/OperationCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

namespace content {

namespace {

// The tweezers pull along the worm's (0, 1, 0.58); turned so, the worm stands up out of the top of
// the patient, leaning back across the view so its whole length shows, and comes out up and back.
const engine::Vec3 WORM_TURN(24.0f, 0.0f, 0.0f);
const engine::Vec3 TWEEZERS_REACH(0.0f, 0.35f, -0.3f);

engine::Vec3 LocalOf(const engine::SceneObject& root, const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o ? root.transform.InverseTransformPoint(o->transform.Position()) : engine::Vec3(0.0f);
}

BigWormBuilder::Look LookOf(const engine::JsonReader& data) {
  BigWormBuilder::Look look;
  look.length = data.OptionalPositive("length", look.length);
  look.radius = data.OptionalPositive("radius", look.radius);
  look.color = data.OptionalColor("color", look.color);
  look.tweezerAngle = data.OptionalPositive("tweezerAngle", look.tweezerAngle);
  return look;
}

}  // namespace

void BigWormBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  (void)file;
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) return;
  if (data->Has("fromCentre")) data->Vec3("fromCentre");
  else data->IntIn("cut", 0, static_cast<int>(patient.cuts.size()) - 1);
  data->OptionalNumberIn("at", 0.5, 0.0, 1.0);
  LookOf(*data);
}

void BigWormBinder::Configure(Orvanta::BigWorm& stage, const PatientParts& parts) {
  engine::SceneObject* root = parts.root.Get();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  if (!root || !data) return;
  if (engine::SceneObject* old = root->FindChild("BigWorm")) root->GetWorld().DestroyImmediate(*old);
  engine::Vec3 at(0.0f);
  if (data->Has("fromCentre")) {
    at = (parts.body ? LocalOf(*root, parts.body) : engine::Vec3(0.0f)) + data->Vec3("fromCentre");
  } else {
    const PatientCut& cut = parts.cuts.at(static_cast<size_t>(data->Int("cut")));
    at = glm::mix(LocalOf(*root, cut.start), LocalOf(*root, cut.end), data->OptionalFloat("at", 0.5f));
  }
  engine::SceneObject& worm = BigWormBuilder::Build(*root, at, engine::Euler(WORM_TURN), LookOf(*data));
  stage.bigWorm = worm.transform;
  std::vector<OperationCamera::Segment> segments{{worm, worm}};
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "BigWormCamera", TWEEZERS_REACH))
    stage.opCamera = *camera;
  // Once out, the worm is carried to the tray: the tweezers stages' view, the whole tray beside the patient.
  if (engine::VirtualCamera* camera = GraspingCamera::Frame(parts, segments, "WormPlacementCamera"))
    stage.wormPlacementCamera = *camera;
}

}  // namespace content
