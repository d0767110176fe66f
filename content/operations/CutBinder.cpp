/*
 * Grows sprouts on a patient's skin and gives the scissors stage their cut points, their loose
 * pieces and a camera. Each point of the stage data is projected onto the front of the body, and
 * the hit becomes a stub that stays, a separate piece that can drop, and a marker where the
 * scissors' pivot has to be. The camera is framed over the sprouts first and then widened, since
 * the widening measures from the placed camera. Start-up checking throws on missing data or a
 * point off the skin, while the build returns early or logs and skips.
 */
#include "content/operations/CutBinder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/StageSurface.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentError.h"
#include "game/operations/cutting/ScissorsController.h"

namespace content {

namespace {

using engine::Vec3;

const Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float SPROUT_GLOSS = 0.25f;
constexpr float SINK = 0.01f;  // the stub starts this far under the skin, so no gap shows at its foot

// Keeps the scissors, open beside each sprout with their rings further right, in the picture.
const Vec3 SCISSORS_REACH = ScissorsController::WORKING_OFFSET + Vec3(0.2f, 0.0f, 0.0f);

// A stalk from `from` along `direction`, with a knob at its end when `knob` is above 0.
engine::Mesh Stalk(Vec3 from, Vec3 direction, float length, float radius, engine::Color color, float knob,
                   engine::Color knobColor) {
  const engine::Quat turn = engine::FromToRotation(UP, direction);
  std::vector<engine::Mesh> meshes{MeshFactory::Cylinder(radius, length, 10, 1, color)};
  // The cylinder is placed by its middle, hence the shift of half its length along the stalk.
  std::vector<engine::Mat4> places{MeshFactory::Trs(from + direction * (length * 0.5f), turn)};
  if (knob > 0.0f) {
    meshes.push_back(MeshFactory::Sphere(knob, 16, 10, knobColor));
    // The knob overlaps the stalk's end so the two look joined: a knob of 0.03 has its centre
    // 0.018 past the end and reaches 0.012 back into the stalk.
    places.push_back(MeshFactory::Trs(from + direction * (length + knob * 0.6f), turn));
  }
  return MeshFactory::Merge(meshes, places);
}

// Width over height of the screen.
constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;
constexpr float VIEW_MARGIN = 1.05f;   // of the widest angle a framed point needs
constexpr float SCISSORS_SPAN = 0.1f;  // of the open scissors round their pivot, kept in view

// Widens the stage camera's lens until the whole body and the open scissors beside every point
// fit the portrait screen: a long patient is wider than the view the framing alone gives.
void FitView(engine::VirtualCamera& camera, const engine::SceneObject& model, const engine::Bounds& body,
             const std::vector<Vec3>& pivots) {
  std::vector<Vec3> points;  // in the model's space
  // The three bits of the number choose the sign on each axis; corner 5, binary 101, gives (+, -,
  // +).
  for (int corner = 0; corner < 8; ++corner)
    points.push_back(body.center + body.extents * Vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                       corner & 4 ? 1.0f : -1.0f));
  for (const Vec3& pivot : pivots)
    for (const float side : {-SCISSORS_SPAN, SCISSORS_SPAN})
      points.push_back(pivot + ScissorsController::WORKING_OFFSET + Vec3(side, 0.0f, 0.0f));
  const engine::Transform& view = camera.transform;
  float needed = 0.0f;  // tangent of the half vertical angle
  for (const Vec3& p : points) {
    const Vec3 local = view.InverseTransformPoint(model.transform.TransformPoint(p));
    // A point level with or behind the camera has no usable tangent and would divide by zero or
    // flip the sign, so it doesn't count.
    if (local.z <= 0.0f) continue;
    // Dividing by the aspect turns a sideways need into a vertical one: x/z of 0.3 needs a
    // vertical tangent of 0.3 / 0.5625 = 0.533.
    needed = std::max({needed, std::abs(local.y) / local.z, std::abs(local.x) / local.z / PORTRAIT_ASPECT});
  }
  // A tangent of 0.533 grows to 0.56 with the margin, whose angle is about 29.25 degrees, so the
  // full field of view is about 58.5.
  const float fov = 2.0f * std::atan(needed * VIEW_MARGIN) * engine::RAD2DEG;
  // Taking the larger value means the framing's own lens is never narrowed.
  camera.lens.fieldOfView = std::max(camera.lens.fieldOfView, fov);
}

struct Sprout {
  engine::SceneObject* piece;
  engine::SceneObject* point;
  engine::SceneObject* stub;
};

Sprout BuildSprout(engine::SceneObject& root, int index, const CutBinder::Point& p, const SurfaceHit& skin,
                   const std::shared_ptr<engine::Material>& material) {
  // A normal of (0, 0, -1) becomes about (0, 0.45, -0.89) with the lean of 0.5.
  const Vec3 direction = glm::normalize(skin.normal + UP * CutBinder::LEAN_UP);  // out toward the camera
  const Vec3 foot = skin.point - direction * SINK;
  // With the default length of 0.12 this is 0.01 + 0.036 = 0.046, of which 0.036 shows above the
  // skin.
  const float stubLength = SINK + p.length * CutBinder::STUB_SHARE;
  const Vec3 spot = foot + direction * stubLength;
  const std::string name = "Sprout" + std::to_string(index);
  engine::SceneObject& stub = SceneParts::Child(root, name + "Stub");
  SceneParts::AddMesh(stub, Stalk(foot, direction, stubLength, p.radius, p.color, 0.0f, p.knobColor), material);
  // The piece turns and shrinks about the place it is cut at.
  engine::SceneObject& piece = SceneParts::Child(root, name, spot);
  // The sunken part is added back so the visible whole keeps the length asked for: 0.12 - 0.046 +
  // 0.01 = 0.084, and with the stub's 0.036 that makes 0.12.
  SceneParts::AddMesh(
      piece, Stalk(Vec3(0.0f), direction, p.length - stubLength + SINK, p.radius, p.color, p.knob, p.knobColor),
      material);
  // The marker holds the scissors' pivot, not the cut itself, which lies a blade's reach further
  // on.
  engine::SceneObject& point = SceneParts::Child(root, "CutPoint" + std::to_string(index), CutBinder::PivotFor(spot));
  return {&piece, &point, &stub};
}

}  // namespace

Vec3 CutBinder::PivotFor(Vec3 spot) {
  // The blades point along the tool's own +z, turned by its working rotation. Stepping back from
  // the spot along them puts the pivot where the blades cross the stalk.
  const Vec3 blades = ScissorsController::WorkingRotation() * Vec3(0.0f, 0.0f, 1.0f);
  return spot - blades * BLADE_REACH;
}

std::vector<CutBinder::Point> CutBinder::ReadPoints(const engine::JsonReader& cut) {
  std::vector<Point> points;
  for (const engine::JsonReader& r : cut.Array("points")) {
    r.OnlyFields({"at", "length", "radius", "knob", "color", "knobColor"});
    Point p;
    p.at = r.Vec2("at");
    p.length = r.OptionalPositive("length", p.length);
    p.radius = r.OptionalPositive("radius", p.radius);
    p.knob = r.OptionalPositive("knob", p.knob);
    p.color = r.OptionalColor("color", p.color);
    p.knobColor = r.OptionalColor("knobColor", p.knobColor);
    points.push_back(p);
  }
  if (points.empty()) cut.Fail("points", "the scissors stage needs at least one point to cut");
  return points;
}

void CutBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) throw engine::ContentError(file, "stages.Cut", "missing: the scissors stage needs its points to cut");
  const std::vector<Point> points = ReadPoints(*data);
  // Start-up has no built patient yet, so the skin is made from the descriptor's shape just for
  // this test.
  const SurfaceProjector skin(patient.body.shape.Build(1.0f, patient.body.color));
  for (size_t i = 0; i < points.size(); ++i)
    if (!skin.Front(points[i].at))
      data->Fail("points[" + std::to_string(i) + "].at", "does not land on the patient's skin");
}

void CutBinder::Configure(Orvanta::Cut& cut, const PatientParts& parts) {
  // Cleared before the early return, so a patient without data or a body doesn't keep the points
  // of an earlier call.
  cut.cutPoints.clear();
  cut.cutPieces.clear();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  engine::SceneObject* model = parts.model.Get();
  if (!data || !body || !body->SharedMesh() || !model) return;
  const SurfaceProjector& skin = *StageSurface::Of(parts);
  engine::SceneObject& root = SceneParts::Child(*model, "Sprouts");
  const auto material = SceneParts::Toon("Sprout", SPROUT_GLOSS);
  std::vector<OperationCamera::Segment> segments;
  std::vector<Vec3> pivots;
  const std::vector<Point> points = ReadPoints(*data);
  for (size_t i = 0; i < points.size(); ++i) {
    const std::optional<SurfaceHit> hit = skin.Front(points[i].at);
    // Skipping before either list grows keeps points and pieces paired by index. If the second of
    // three points misses, the lists hold Sprout0 and Sprout2, so names and list positions can
    // differ.
    if (!hit) {
      engine::Log::Error("Cut: point " + std::to_string(i) + " of " + parts.root->name + " misses the skin");
      continue;
    }
    const Sprout sprout = BuildSprout(root, static_cast<int>(i), points[i], *hit, material);
    cut.cutPoints.push_back(sprout.point->transform);
    cut.cutPieces.push_back(*sprout.piece);
    segments.push_back({*sprout.stub, *sprout.piece});
    // Local to the sprouts' root, which is created without an offset, so the view fitting can
    // treat it as a point in the model's space.
    pivots.push_back(sprout.point->transform.LocalPosition());
  }
  // Without a camera from the framing, the stage's own camera field is left as it was.
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "CutCamera", SCISSORS_REACH)) {
    FitView(*camera, *model, body->SharedMesh()->bounds, pivots);
    cut.opCamera = *camera;
  }
}

}  // namespace content
