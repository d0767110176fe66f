#include "content/operations/SliceBinder.h"

#include <vector>

#include "content/operations/OperationCamera.h"
#include "engine/core/SceneObject.h"
#include "game/tools/GuideLine.h"

namespace content {

namespace {

// The blade cuts toward its own +x; a Z cut is made toward -Z.
engine::Quat BladeTurn(Orvanta::EDragAxis axis) {
  const bool alongZ = axis == Orvanta::EDragAxis::Z || axis == Orvanta::EDragAxis::None;
  return alongZ ? engine::Euler(0.0f, 90.0f, 0.0f) : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Orvanta::GuideLine* GuideLineOf(const PatientCut& cut) {
  engine::MeshRenderer* strip = cut.guideLine.Get();
  if (!strip) return nullptr;
  engine::SceneObject& object = strip->gameObject;
  if (Orvanta::GuideLine* line = object.GetComponent<Orvanta::GuideLine>()) return line;
  return &object.AddComponent<Orvanta::GuideLine>();
}

}  // namespace

void SliceBinder::Configure(Orvanta::Slice& slice, const PatientParts& parts) {
  slice.sliceables.clear();
  for (const PatientCut& cut : parts.cuts) {
    Orvanta::Slice::Sliceable sliceable;
    sliceable.blendShapeIndex = cut.blendShapeIndex;
    sliceable.axis = DragAxisOf(cut.axis);
    sliceable.speedFactor = cut.speedFactor;
    if (engine::SceneObject* start = cut.start.Get()) {
      start->transform.SetLocalRotation(BladeTurn(sliceable.axis));
      sliceable.startPoint = start->transform;
    }
    if (engine::SceneObject* end = cut.end.Get()) sliceable.endPoint = end->transform;
    sliceable.guideLine = GuideLineOf(cut);
    slice.sliceables.push_back(sliceable);
  }
  std::vector<OperationCamera::Segment> segments;
  for (const PatientCut& cut : parts.cuts) segments.push_back({cut.start, cut.end});
  // The scalpel's handle reaches up and back from its blade.
  if (engine::VirtualCamera* camera =
          OperationCamera::Frame(parts, segments, "SliceCamera", engine::Vec3(-0.08f, 0.1f, 0.0f)))
    slice.opCamera = *camera;
}

}  // namespace content
