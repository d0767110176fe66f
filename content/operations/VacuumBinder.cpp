/*
 * Turns the worm list in a patient's stage data into objects in the scene. Check tests the entries
 * against the descriptor's cuts and the allowed ranges, and Configure reads the same fields again
 * to build from them. Worm and hover positions are worked out in the root's local space, because
 * both are made as children of the root. Configure can run again on the same vacuum: it destroys
 * the worms held from before and takes up an existing hover object instead of adding a second.
 */
#include "content/operations/VacuumBinder.h"

#include <string>
#include <vector>

#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/WormBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace content {

namespace {

const engine::Color WORM_GREEN(0.55f, 0.9f, 0.3f, 1.0f);
// The vacuum's body reaches up and to the right of its nozzle.
const engine::Vec3 VACUUM_REACH(0.12f, 0.22f, -0.05f);
const engine::Vec3 HOVER_OFFSET(0.05f, 0.12f, -0.3f);  // from the worms' middle, toward the camera
constexpr double MIN_SCALE = 0.5, MAX_SCALE = 3.0;     // of the toy worm's own size
constexpr float CLEAR_OF_HINT_TILT = 6.0f;             // degrees

// Goes through world space, so the object may sit at any depth below the root. An empty reference
// gives the root's own origin.
engine::Vec3 LocalOf(const engine::SceneObject& root, const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o ? root.transform.InverseTransformPoint(o->transform.Position()) : engine::Vec3(0.0f);
}

// References whose object is already gone are skipped; the list is cleared afterwards so that no
// dead entry is counted in the average position later.
void RemoveOldWorms(Orvanta::Vacuum& vacuum) {
  for (const engine::Ref<engine::SceneObject>& worm : vacuum.vacuumObjects)
    if (engine::SceneObject* object = worm.Get()) object->GetWorld().DestroyImmediate(*object);
  vacuum.vacuumObjects.clear();
}

}  // namespace

void VacuumBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  (void)file;
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) return;
  const std::vector<engine::JsonReader> worms = data->Array("worms");
  if (worms.empty()) data->Fail("worms", "the vacuum stage needs at least one worm");
  for (const engine::JsonReader& worm : worms) {
    // The results of these reads are dropped; they are made for their range checks. With three
    // cuts the index must be 0 to 2, as Configure uses it to pick from the built patient's cuts.
    worm.IntIn("cut", 0, static_cast<int>(patient.cuts.size()) - 1);
    worm.OptionalNumberIn("at", 0.5, 0.0, 1.0);
    worm.OptionalColor("color", WORM_GREEN);
    worm.OptionalNumberIn("scale", 1.0, MIN_SCALE, MAX_SCALE);
  }
}

void VacuumBinder::Configure(Orvanta::Vacuum& vacuum, const PatientParts& parts) {
  // This comes before the early return, so a patient without vacuum data ends up with an empty
  // list and not with the last patient's worms.
  RemoveOldWorms(vacuum);
  engine::SceneObject* root = parts.root.Get();
  engine::SceneObject* model = parts.model.Get();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  if (!root || !model || !data) return;
  const engine::Vec3 centre = parts.body ? LocalOf(*root, parts.body) : engine::Vec3(0.0f);
  std::vector<OperationCamera::Segment> segments;
  engine::Vec3 middle(0.0f);
  int index = 0;
  for (const engine::JsonReader& entry : data->Array("worms")) {
    const PatientCut& cut = parts.cuts.at(static_cast<size_t>(entry.Int("cut")));
    const float at = entry.OptionalFloat("at", 0.5f);
    const engine::Vec3 start = LocalOf(*root, cut.start), end = LocalOf(*root, cut.end);
    const engine::Vec3 position = glm::mix(start, end, at);
    const std::string name = "Worm" + std::to_string(index++);
    // The line from the body's centre to the worm serves as up, which turns its back away from the
    // body. Its head points from the cut's start to its end.
    engine::SceneObject& worm = WormBuilder::Build(*root, name.c_str(), position, position - centre, end - start,
                                                   entry.OptionalColor("color", WORM_GREEN));
    worm.transform.SetLocalScale(
        engine::Vec3(static_cast<float>(entry.OptionalNumberIn("scale", 1.0, MIN_SCALE, MAX_SCALE))));
    vacuum.vacuumObjects.push_back(&worm);
    // Both ends of the segment are the same object, so the camera frames each worm as a point.
    segments.push_back({worm.FindChild("Body"), worm.FindChild("Body")});
    middle += position;
  }
  // With no worms there is no middle to divide out, and the hover point and camera stay as they
  // were.
  if (vacuum.vacuumObjects.empty()) return;
  middle /= static_cast<float>(vacuum.vacuumObjects.size());
  engine::SceneObject* hover = root->FindChild("VacuumHover");
  if (!hover) hover = &SceneParts::Child(*root, "VacuumHover");
  hover->transform.SetLocalPosition(middle + HOVER_OFFSET);
  vacuum.toolHover = hover->transform;
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "VacuumCamera", VACUUM_REACH)) {
    // Looking a little lower puts the worms above the drag hint, which waits low in the middle.
    camera->transform.SetRotation(camera->transform.Rotation() * engine::Euler(CLEAR_OF_HINT_TILT, 0.0f, 0.0f));
    vacuum.opCamera = *camera;
  }
}

}  // namespace content
