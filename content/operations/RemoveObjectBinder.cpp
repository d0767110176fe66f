#include "content/operations/RemoveObjectBinder.h"

#include <vector>

#include "content/operations/GraspingCamera.h"
#include "content/operations/GraspingProps.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentError.h"
#include "game/operations/grasping/TweezersController.h"

namespace content {

namespace {
constexpr const char* PLACEMENT = "placement";
constexpr const char* OBJECTS = "objects";
constexpr const char* SPOTS = "spots";
constexpr float TIP_REACH = 0.28f;      // from the tweezers' hinge to their tips
constexpr float TWEEZERS_SCALE = 1.5f;  // large enough to read over the patient from the stage view
// How the tweezers find the objects: under them as the camera sees it, or straight under their tip.
constexpr engine::Named<Orvanta::RemoveObject::EUseType> USE_TYPES[] = {
    {"RemoveObject", Orvanta::RemoveObject::EUseType::RemoveObject},
    {"Baby", Orvanta::RemoveObject::EUseType::Baby},
};
}  // namespace

void RemoveObjectBinder::Configure(Orvanta::RemoveObject& stage, const PatientParts& parts) {
  stage.removableObjects->clear();
  stage.placementObject.clear();
  stage.placementPosition->clear();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  if (!data) return;
  stage.wasteTrayShouldReturn = data->OptionalBool("wasteTrayShouldReturn", true);
  stage.useType = data->OptionalOneOf("useType", USE_TYPES, Orvanta::RemoveObject::EUseType::RemoveObject);
  const GraspingProps props(parts);
  std::vector<OperationCamera::Segment> framed;
  const std::vector<GraspingProps::Prop> removables = GraspingProps::ReadObjects(*data, OBJECTS);
  for (size_t i = 0; i < removables.size(); ++i)
    if (engine::SceneObject* object = props.BuildObject(removables[i], "Removable" + std::to_string(i), true)) {
      stage.removableObjects->emplace_back(object->transform);
      framed.push_back({*object, *object});
    }
  if (data->Has(PLACEMENT)) {
    const engine::JsonReader placement = data->Object(PLACEMENT);
    const std::vector<GraspingProps::Prop> objects = GraspingProps::ReadObjects(placement, OBJECTS);
    for (size_t i = 0; i < objects.size(); ++i)
      if (engine::SceneObject* object = props.BuildObject(objects[i], "Placement" + std::to_string(i), false)) {
        object->SetActive(false);  // shown once it waits in the tray
        stage.placementObject.emplace_back(object->transform);
      }
    const std::vector<GraspingProps::Prop> spots = GraspingProps::ReadSpots(placement, SPOTS);
    for (size_t i = 0; i < spots.size(); ++i)
      if (engine::SceneObject* spot = props.BuildSpot(spots[i], "PlacementSpot" + std::to_string(i))) {
        stage.placementPosition->emplace_back(spot->transform);
        framed.push_back({*spot, *spot});
      }
  }
  if (engine::VirtualCamera* camera = GraspingCamera::Frame(parts, framed, "RemoveObjectCamera"))
    stage.opCamera = *camera;
}

void RemoveObjectBinder::AttachTweezers(engine::SceneObject& tool) {
  auto& tweezers = tool.AddComponent<Orvanta::OperationTools::TweezersController>();
  engine::SceneObject* model = tool.FindChild("Model");
  if (!model) return;
  // The jaws point along the model's -z from the hinge at its origin to the tips at TIP_REACH: turned
  // to point down from a hinge over the pivot, they lean away from the view as the tweezers tilt.
  model->transform.SetLocalRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
  model->transform.SetLocalScale(engine::Vec3(TWEEZERS_SCALE));
  model->transform.SetLocalPosition(engine::Vec3(0.0f, TIP_REACH * TWEEZERS_SCALE, 0.0f));
  if (engine::SceneObject* left = model->FindChild("Left")) tweezers.left = left->transform;
  if (engine::SceneObject* right = model->FindChild("Right")) tweezers.right = right->transform;
  if (engine::SceneObject* tip = model->FindChild("RayPoint")) tweezers.rayPoint = tip->transform;
}

void RemoveObjectBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) throw engine::ContentError(file, "stages.RemoveObject", "missing: the stage would have nothing to remove");
  if (data->Has("useType")) data->OneOf("useType", USE_TYPES);
  const size_t removables = GraspingProps::ReadObjects(*data, OBJECTS).size();
  size_t objects = 0;
  if (data->Has(PLACEMENT)) {
    const engine::JsonReader placement = data->Object(PLACEMENT);
    objects = GraspingProps::ReadObjects(placement, OBJECTS).size();
    if (GraspingProps::ReadSpots(placement, SPOTS).size() < objects)
      placement.Fail(SPOTS, "fewer spots than objects: the last object would have nowhere to go");
  }
  if (removables + objects == 0) data->Fail(OBJECTS, "nothing to remove and nothing to place");
}

}  // namespace content
