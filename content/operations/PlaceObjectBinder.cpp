/*
 * Builds the objects and spots of the placement stage from a patient's data and hands their
 * transforms to the stage. Check reads the same two lists with the same readers and compares their
 * sizes; Configure does not repeat that comparison and takes whatever the data holds.
 */
#include "content/operations/PlaceObjectBinder.h"

#include <vector>

#include "content/operations/GraspingCamera.h"
#include "content/operations/GraspingProps.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentError.h"

namespace content {

namespace {
constexpr const char* OBJECTS = "objects";
constexpr const char* SPOTS = "spots";
}  // namespace

void PlaceObjectBinder::Configure(Orvanta::PlaceObject& stage, const PatientParts& parts) {
  // Emptied before the early return, so a patient without data leaves no entries from an earlier
  // setup.
  stage.placementObject.clear();
  stage.placementPosition->clear();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  if (!data) return;
  const GraspingProps props(parts);
  const std::vector<GraspingProps::Prop> objects = GraspingProps::ReadObjects(*data, OBJECTS);
  // An object that could not be built is skipped, so the number in a name is its place in the
  // data, not always its place in the stage's list.
  for (size_t i = 0; i < objects.size(); ++i)
    if (engine::SceneObject* object = props.BuildObject(objects[i], "PlaceObject" + std::to_string(i), false)) {
      object->SetActive(false);  // shown once it waits in the tray
      stage.placementObject.emplace_back(object->transform);
    }
  std::vector<OperationCamera::Segment> framed;
  const std::vector<GraspingProps::Prop> spots = GraspingProps::ReadSpots(*data, SPOTS);
  for (size_t i = 0; i < spots.size(); ++i)
    if (engine::SceneObject* spot = props.BuildSpot(spots[i], "PlaceSpot" + std::to_string(i))) {
      stage.placementPosition->emplace_back(spot->transform);
      // A segment with both ends on the spot stands for a single point.
      framed.push_back({*spot, *spot});
    }
  if (engine::VirtualCamera* camera = GraspingCamera::Frame(parts, framed, "PlaceObjectCamera"))
    stage.opCamera = *camera;
}

void PlaceObjectBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) throw engine::ContentError(file, "stages.PlaceObject", "missing: the stage would have nothing to place");
  const size_t objects = GraspingProps::ReadObjects(*data, OBJECTS).size();
  if (objects == 0) data->Fail(OBJECTS, "expected at least one object to place");
  // Spare spots are fine: two objects pass with three spots, but three objects fail with two.
  if (GraspingProps::ReadSpots(*data, SPOTS).size() < objects)
    data->Fail(SPOTS, "fewer spots than objects: the last object would have nowhere to go");
}

}  // namespace content
