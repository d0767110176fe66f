#include "content/operations/SliceBinder.h"

#include <limits>
#include <optional>
#include <vector>

#include "content/operations/OperationCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/tools/GuideLine.h"

namespace content {

namespace {

using Orvanta::OperationTools::ScalpelController;

constexpr float HOVER_CLEARANCE = 0.1f;  // the blade waits at least this far off the skin
constexpr float HOVER_DISTANCE = 0.25f;  // from the cut, at first
constexpr float HOVER_STEP = 0.05f;
constexpr int HOVER_TRIES = 8;
constexpr float HOVER_UP_BIAS = 1.0f;  // how much the way off the skin leans up, so the descent shows
constexpr float HOVER_TOWARD_CAMERA = 1.0f;
// Toward the stage's camera, which leaves the guide where it shows on the screen while it passes
// the depth test over the stitches and wound edges next to it.
constexpr float GUIDE_TOWARD_CAMERA = 0.04f;

// The blade cuts toward its own +x; a Z cut is made toward -Z.
engine::Quat BladeTurn(Orvanta::EDragAxis axis) {
  const bool alongZ = axis == Orvanta::EDragAxis::Z || axis == Orvanta::EDragAxis::None;
  return alongZ ? engine::Euler(0.0f, 90.0f, 0.0f) : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Orvanta::GuideLine* GuideLineOf(const PatientCut& cut) {
  engine::MeshRenderer* strip = cut.guideLine.Get();
  if (!strip) return nullptr;
  engine::SceneObject& object = strip->gameObject;
  Orvanta::GuideLine* line = object.GetComponent<Orvanta::GuideLine>();
  if (!line) line = &object.AddComponent<Orvanta::GuideLine>();
  line->marks.clear();
  for (engine::MeshRenderer* mark : object.GetComponentsInChildren<engine::MeshRenderer>(true))
    if (mark != strip) line->marks.push_back(*mark);
  return line;
}

// The skin as its vertices in world space, enough to tell how far a point stands off it.
struct Skin {
  std::vector<engine::Vec3> points, normals;

  explicit Skin(const PatientParts& parts) {
    const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
    const engine::Mesh* mesh = body ? body->SharedMesh().get() : nullptr;
    if (!mesh || mesh->normals.size() != mesh->positions.size()) return;
    const engine::Transform& t = body->transform;
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
      points.push_back(t.TransformPoint(mesh->positions[i]));
      normals.push_back(glm::normalize(t.TransformDirection(mesh->normals[i])));
    }
  }
  std::optional<std::size_t> Nearest(engine::Vec3 p) const {
    std::optional<std::size_t> best;
    float distance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i)
      if (const float d = glm::distance(points[i], p); d < distance) distance = d, best = i;
    return best;
  }
  // How far `p` stands outside the skin (negative inside).
  float Clearance(engine::Vec3 p) const {
    const std::optional<std::size_t> i = Nearest(p);
    if (!i) return std::numeric_limits<float>::max();
    return glm::dot(p - points[*i], normals[*i]);
  }
};

// Where the blade waits above a point of a cut: off the skin and up, far enough to stand clear of
// it over the whole cut (the patient lies on the table, higher than the scalpel's own hover height).
std::optional<engine::Vec3> HoverLiftOf(const Skin& skin, engine::Vec3 start, engine::Vec3 end,
                                        std::optional<engine::Vec3> camera) {
  const std::optional<std::size_t> under = skin.Nearest(start);
  if (!under) return std::nullopt;
  // Not sideways, and leaning toward the stage's camera: a blade over a cut on the patient's side
  // stays in the picture.
  const engine::Vec3 normal = skin.normals[*under];
  const engine::Vec3 toward = camera ? glm::normalize(*camera - start) : engine::Vec3(0.0f);
  const engine::Vec3 away =
      glm::normalize(engine::Vec3(0.0f, normal.y + HOVER_UP_BIAS, normal.z) + toward * HOVER_TOWARD_CAMERA);
  const engine::Vec3 aside(ScalpelController::HOVER_OFFSET_X, 0.0f, 0.0f);
  const auto clear = [&](engine::Vec3 lift) {
    for (const float t : {0.0f, 0.5f, 1.0f})
      if (skin.Clearance(engine::Lerp(start, end, t) + lift) < HOVER_CLEARANCE) return false;
    return true;
  };
  float distance = HOVER_DISTANCE;
  for (int i = 0; i < HOVER_TRIES && !clear(aside + away * distance); ++i) distance += HOVER_STEP;
  return aside + away * distance;
}

void MoveTowardCamera(engine::MeshRenderer& renderer, engine::Vec3 camera) {
  engine::Mesh* mesh = renderer.mesh.get();
  if (!mesh) return;
  const engine::Transform& t = renderer.transform;
  for (engine::Vec3& p : mesh->positions) {
    const engine::Vec3 world = t.TransformPoint(p);
    const engine::Vec3 toward = camera - world;
    if (glm::length(toward) > GUIDE_TOWARD_CAMERA)
      p = t.InverseTransformPoint(world + glm::normalize(toward) * GUIDE_TOWARD_CAMERA);
  }
  mesh->RecalculateBounds();
  mesh->MarkChanged();
}

void LiftGuidesToward(const Orvanta::Slice& slice, engine::Vec3 camera) {
  for (const Orvanta::Slice::Sliceable& cut : slice.sliceables) {
    Orvanta::GuideLine* line = cut.guideLine.Get();
    if (!line) continue;
    if (engine::MeshRenderer* strip = line->GetMeshRenderer()) MoveTowardCamera(*strip, camera);
    for (const engine::Ref<engine::MeshRenderer>& mark : line->marks)
      if (engine::MeshRenderer* renderer = mark.Get()) MoveTowardCamera(*renderer, camera);
  }
}

}  // namespace

void SliceBinder::Configure(Orvanta::Slice& slice, const PatientParts& parts) {
  slice.sliceables.clear();
  std::vector<OperationCamera::Segment> segments;
  for (const PatientCut& cut : parts.cuts) segments.push_back({cut.start, cut.end});
  // The scalpel's handle reaches up and back from its blade.
  engine::VirtualCamera* camera =
      OperationCamera::Frame(parts, segments, "SliceCamera", engine::Vec3(-0.08f, 0.1f, 0.0f));
  std::optional<engine::Vec3> view;
  if (camera) {
    slice.opCamera = *camera;
    view = camera->transform.Position();
  }
  const Skin skin(parts);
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
    if (sliceable.startPoint && sliceable.endPoint)
      sliceable.hoverLift = HoverLiftOf(skin, sliceable.startPoint->Position(), sliceable.endPoint->Position(), view);
    sliceable.guideLine = GuideLineOf(cut);
    slice.sliceables.push_back(sliceable);
  }
  if (view) LiftGuidesToward(slice, *view);
}

}  // namespace content
