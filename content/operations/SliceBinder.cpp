#include "content/operations/SliceBinder.h"

#include <vector>

#include "content/game/PatientFactory.h"
#include "content/operations/OperationCamera.h"
#include "engine/core/SceneObject.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/Slice.h"
#include "game/tools/GuideLine.h"

namespace content {

namespace {

Orvanta::EDragAxis DragAxisOf(ECutAxis axis) {
  switch (axis) {
    case ECutAxis::X: return Orvanta::EDragAxis::X;
    case ECutAxis::Y: return Orvanta::EDragAxis::Y;
    case ECutAxis::Z: return Orvanta::EDragAxis::Z;
    case ECutAxis::None: break;
  }
  return Orvanta::EDragAxis::None;
}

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
  engine::SceneObject* root = parts.root.Get();
  if (Orvanta::Fruit* fruit = root ? root->GetComponent<Orvanta::Fruit>() : nullptr; fruit && !fruit->fruitSkinnedMesh)
    fruit->fruitSkinnedMesh = parts.bodyRenderer;
}

Orvanta::Slice& SliceBinder::Bind(PatientParts& parts) {
  engine::SceneObject& root = *parts.root;
  Orvanta::Slice* slice = root.GetComponent<Orvanta::Slice>();
  if (!slice) slice = &root.AddComponent<Orvanta::Slice>();
  Configure(*slice, parts);
  return *slice;
}

void SliceBinder::Register() {
  Orvanta::Fruit::RegisterOperation<Orvanta::Slice>(Orvanta::EOperationType::Slice);
  PatientFactory::RegisterBinder(Orvanta::EOperationType::Slice, [](PatientParts& parts) { Bind(parts); });
}

}  // namespace content
