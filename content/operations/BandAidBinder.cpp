/*
 * Builds a plaster that follows the patient's skin and can be pressed on bit by bit, then connects
 * it to the stage. The stage data is read into a plain description, a frame on the skin is found
 * for its middle, and mesh, motion, drag points and camera all follow from that frame. The mesh
 * has one blend shape for each node along the strip, and the motion clip drives those shapes by
 * name, so the two must agree on names, node count and start end. The check uses the same reading
 * and frame code as the setup, and reports what the setup would pass over in silence.
 */
#include "content/operations/BandAidBinder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/StageSurface.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/ui/SwipeTutorial.h"

namespace content {

using engine::Color;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Names the child object and is also the path of the animation tracks, so the clip finds the mesh
// only while both use it.
constexpr const char* PLASTER = "Plaster";
constexpr float SKIN_LIFT = 0.02f;  // over the skin and the stitches
constexpr float THICKNESS = 0.004f;
constexpr float LIFT = 0.09f;         // how far a free end stands off the skin
constexpr float FRONT_WIDTH = 0.35f;  // of the strip: how far ahead of the pressed part it rises fully
// Grid cells, not vertices: each face has 29 by 9 vertices, 261 in all.
constexpr int ALONG = 28, ACROSS = 8;
constexpr int MOTION_SAMPLES = 24;

struct Plaster {
  Vec2 centre{0.0f};  // front point
  float angle = 0.0f;
  float length = 0.42f, width = 0.13f;
  Orvanta::EDragAxis axis = Orvanta::EDragAxis::X;
  // Stays -1 for a plaster placed by "at"; the stage receives it as the index of the wound's blend
  // shape.
  int cut = -1;
  Color color{0.96f, 0.76f, 0.56f, 1.0f};
  Color pad{1.0f, 0.97f, 0.94f, 1.0f};
};

const engine::Named<Orvanta::EDragAxis> AXES[] = {{"X", Orvanta::EDragAxis::X}, {"Z", Orvanta::EDragAxis::Z}};

// A cut's two ends as front points.
using CutEnds = std::function<std::pair<Vec2, Vec2>(int cut)>;

// The cut's ends come through a callback, so the same rules serve both the patient file and the
// built patient, which store their cuts differently. A cut from (0, 0) to (0.3, 0.3) gives a
// middle of (0.15, 0.15) and an angle of 45 degrees.
Plaster ReadPlaster(const engine::JsonReader& data, int cutCount, const CutEnds& cutEnds) {
  data.OnlyFields({"cut", "at", "angle", "length", "width", "axis", "color", "padColor"});
  Plaster p;
  if (data.Has("cut")) {
    // Tested first, since with no cuts the range below would run from 0 to -1.
    if (cutCount == 0) data.Fail("cut", "the patient has no cuts");
    p.cut = data.IntIn("cut", 0, cutCount - 1);
    const auto [start, end] = cutEnds(p.cut);
    p.centre = (start + end) * 0.5f;
    const Vec2 d = end - start;
    p.angle = std::atan2(d.y, d.x) * engine::RAD2DEG;
  } else {
    p.centre = data.Vec2("at");
  }
  // Read after the cut, so the cut's own angle is the default and the file can still turn the
  // plaster away from it.
  p.angle = static_cast<float>(data.OptionalNumberIn("angle", p.angle, -180.0, 180.0));
  p.length = static_cast<float>(data.OptionalNumberIn("length", p.length, 0.1, 1.5));
  p.width = static_cast<float>(data.OptionalNumberIn("width", p.width, 0.04, 0.6));
  p.axis = data.OptionalOneOf("axis", AXES, Orvanta::EDragAxis::X);
  p.color = data.OptionalColor("color", p.color);
  p.pad = data.OptionalColor("padColor", p.pad);
  return p;
}

// The strip's frame on the skin: its middle, its length and across directions and the normal.
struct Frame {
  Vec3 centre, along, across, normal;
};

// Gives nothing when the middle misses the skin from the front; callers must test for that.
std::optional<Frame> FrameOn(const SurfaceProjector& skin, const Plaster& p) {
  const std::optional<SurfaceHit> hit = skin.Front(p.centre);
  if (!hit) return std::nullopt;
  const float a = p.angle * engine::DEG2RAD;
  const Vec3 want(std::cos(a), std::sin(a), 0.0f);
  Frame f{hit->point, Vec3(0.0f), Vec3(0.0f), glm::normalize(hit->normal)};
  // Takes out the part of the wanted direction that points along the normal, so the strip lies in
  // the skin's plane. With angle 0 and a normal of (0.6, 0, -0.8), what is left is (0.64, 0,
  // 0.48), which becomes (0.8, 0, 0.6) at unit length.
  f.along = glm::normalize(want - f.normal * glm::dot(want, f.normal));
  f.across = glm::normalize(glm::cross(f.normal, f.along));
  return f;
}

// The end the strokes begin at: lower along the axis.
float StartSide(const Frame& f, Orvanta::EDragAxis axis) {
  const int c = axis == Orvanta::EDragAxis::Z ? 2 : 0;
  // The sign to put before the along direction: -1 when it climbs the axis, because the lower end
  // is then at minus half the length.
  return f.along[c] >= 0.0f ? -1.0f : 1.0f;
}

// A tent-shaped weight: 1 at the node, falling to 0 at its neighbours. With six nodes the spacing
// is 0.2, so s = 0.25 gives node 1 a weight of 0.75 and node 2 0.25. Between 0 and 1 the weights
// add up to 1, so all shapes at full weight lift the strip evenly.
float Hat(float s, int node) {
  const float spacing = 1.0f / static_cast<float>(BandAidBinder::LIFT_NODES - 1);
  return std::max(0.0f, 1.0f - std::abs(s - static_cast<float>(node) * spacing) / spacing);
}

// The plaster round its middle, in the body's axes: both faces laid on the skin, and one blend
// shape per node lifting the strip off the skin there.
Mesh PlasterMesh(const SurfaceProjector& skin, const Frame& f, const Plaster& p, float startSide) {
  Mesh mesh;
  mesh.name = "Plaster";
  const float half = p.length * 0.5f, round = p.width * 0.5f;
  std::vector<float> progress;  // 0 at the start end, 1 at the other, per vertex
  std::vector<Vec3> skinNormals;
  for (int face = 0; face < 2; ++face) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int j = 0; j <= ACROSS; ++j)
      for (int i = 0; i <= ALONG; ++i) {
        const float u = (static_cast<float>(i) / ALONG - 0.5f) * p.length;
        float v = (static_cast<float>(j) / ACROSS - 0.5f) * p.width;
        const float over = std::abs(u) - (half - round);  // rounded ends
        // Narrows the row to a half circle at each end. With the default size the rounding starts
        // 0.145 from the middle; at 0.184 the ratio is 0.6 and the width shrinks to 0.8 of itself,
        // and at the tip to nothing. The inner max keeps rounding errors from reaching the root as
        // a negative number.
        if (over > 0.0f) v *= std::sqrt(std::max(0.0f, 1.0f - (over / round) * (over / round)));
        const Vec3 guess = f.centre + f.along * u + f.across * v;
        // Looks for the skin from 0.2 above the flat strip, so the plaster follows the body's
        // curve. A miss falls back to the flat point and the frame's normal, because the grid
        // needs every vertex.
        const std::optional<SurfaceHit> hit = skin.Under(guess + f.normal * 0.2f, f.normal);
        const Vec3 n = hit ? hit->normal : f.normal;
        const Vec3 onSkin = (hit ? hit->point : guess) + n * (SKIN_LIFT + (face == 0 ? THICKNESS : 0.0f));
        const bool isPad = std::abs(u) < p.length * 0.2f && std::abs(v) < p.width * 0.32f;
        const bool dot = !isPad && (i % 3 == 1) && (j % 3 == 1);
        const Color c = face == 1 ? p.color
                        : isPad   ? p.pad
                        : dot     ? Color(p.color.r * 0.85f, p.color.g * 0.8f, p.color.b * 0.78f, 1)
                                  : p.color;
        // Measured from the middle, because the object that carries the mesh is placed there.
        const Vec3 local = onSkin - f.centre;
        const Vec3 normal = face == 0 ? n : -n;
        // Kept pointing outward for both faces, unlike the shading normal, so top and underside
        // lift together and the strip keeps its thickness.
        skinNormals.push_back(n);
        MeshFactory::AddVertex(mesh, local, normal, Vec2(static_cast<float>(i) / ALONG, static_cast<float>(j) / ACROSS),
                               c);
        // Columns run along the frame's direction, so the count is turned round when the strokes
        // begin at the far end.
        progress.push_back(startSide < 0.0f ? static_cast<float>(i) / ALONG : 1.0f - static_cast<float>(i) / ALONG);
      }
    const size_t before = mesh.indices.size();
    MeshFactory::AddGrid(mesh, first, ALONG, ACROSS);
    if (face == 1)  // the underside faces the skin
      for (size_t k = before; k + 2 < mesh.indices.size(); k += 3) std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
  }
  // Which way AddGrid faced the top: make it face the normal.
  if (!mesh.indices.empty()) {
    const Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
               c = mesh.positions[mesh.indices[2]];
    if (glm::dot(glm::cross(b - a, c - a), f.normal) < 0.0f)
      for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
  }
  for (int node = 0; node < BandAidBinder::LIFT_NODES; ++node) {
    std::vector<Vec3> deltas(mesh.positions.size(), Vec3(0.0f));
    for (size_t k = 0; k < deltas.size(); ++k) deltas[k] = skinNormals[k] * (LIFT * Hat(progress[k], node));
    // The name must match the track name in StickingMotion.
    MeshShaping::AddShapeFromDeltas(mesh, "Lift" + std::to_string(node), deltas);
  }
  mesh.RecalculateBounds();
  return mesh;
}

// The sticking motion: at normalised time t the strip is pressed on up to its front and rises
// ahead of it; at 0 it is held just off the skin, at 1 flat on it.
std::shared_ptr<engine::AnimatorController> StickingMotion() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Stick";
  clip->length = 1.0f;
  for (int node = 0; node < BandAidBinder::LIFT_NODES; ++node) {
    engine::AnimationTrack track;
    track.path = PLASTER;
    track.property = engine::EAnimatedProperty::BlendShape;
    track.name = "Lift" + std::to_string(node);
    // The node's place along the strip, with the same spacing as Hat uses.
    const float s = static_cast<float>(node) / (BandAidBinder::LIFT_NODES - 1);
    for (int k = 0; k <= MOTION_SAMPLES; ++k) {
      const float t = static_cast<float>(k) / MOTION_SAMPLES;
      // Starts one front width before the strip, so at t = 0 even the first node is fully up, and
      // ends at 1, where the last node is flat. At t = 0.5 the front is at 0.325: node 1 is down,
      // node 2 is about 21 percent up, node 3 about 79 percent and node 4 fully up.
      const float front = -FRONT_WIDTH + t * (1.0f + FRONT_WIDTH);
      const float lift = std::clamp((s - front) / FRONT_WIDTH, 0.0f, 1.0f);
      track.keys.push_back({t, engine::Vec4(100.0f * lift, 0, 0, 0)});
    }
    clip->tracks.push_back(std::move(track));
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter(Orvanta::BandAidController::MOTION_TIME, engine::EAnimatorParameterKind::Float);
  // The parameter sets the place in the clip instead of the clock, so the strip goes down only as
  // far as that value has come.
  controller->AddState("Stick", clip).timeParameter = Orvanta::BandAidController::MOTION_TIME;
  return controller;
}

}  // namespace

void BandAidBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) return;
  const Plaster p = ReadPlaster(*data, static_cast<int>(patient.cuts.size()), [&patient](int cut) {
    const PatientDescriptor::Cut& c = patient.cuts[static_cast<size_t>(cut)];
    return std::pair(c.start, c.end);
  });
  const std::shared_ptr<const SurfaceProjector> skinOfFile = StageSurface::Of(patient);
  const SurfaceProjector& skin = *skinOfFile;
  const std::optional<Frame> f = FrameOn(skin, p);
  if (!f)
    data->Fail(p.cut >= 0 ? "cut" : "at", "the plaster's middle is off the patient seen from the front in " + file);
  const int c = p.axis == Orvanta::EDragAxis::Z ? 2 : 0;
  // Compares the length that counts along the drag axis, not the whole length. A plaster 0.42 long
  // at 85 degrees on flat, front-facing skin covers only about 0.037 on X and is refused.
  if (std::abs(f->along[c]) * p.length < MIN_SPAN)
    data->Fail("axis", "the plaster hardly runs along its axis, so no stroke could smooth it on");
}

void BandAidBinder::Configure(Orvanta::BandAid& bandAid, const PatientParts& parts) {
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  const std::shared_ptr<const SurfaceProjector> skin = StageSurface::Of(parts);
  SceneObject* model = parts.model.Get();
  if (!data || !skin || !model) return;
  const Plaster p = ReadPlaster(*data, static_cast<int>(parts.cuts.size()), [&parts](int cut) {
    const PatientCut& c = parts.cuts[static_cast<size_t>(cut)];
    const Vec3 a = c.start ? c.start->transform.LocalPosition() : Vec3(0.0f);
    const Vec3 b = c.end ? c.end->transform.LocalPosition() : Vec3(0.0f);
    return std::pair(Vec2(a.x, a.y), Vec2(b.x, b.y));
  });
  const std::optional<Frame> f = FrameOn(*skin, p);
  if (!f) return;
  // The mesh and the two drag points below share this value, so the strip sticks first at the end
  // where the stroke begins.
  const float startSide = StartSide(*f, p.axis);

  // Moved but not turned: the mesh already has the body's axes.
  SceneObject& object = SceneParts::Child(*model, "BandAid", f->centre);
  SceneObject& plaster = SceneParts::Child(object, PLASTER);
  SceneParts::AddSkinnedMesh(plaster, PlasterMesh(*skin, *f, p, startSide), SceneParts::Toon("Plaster", 0.05f), true);
  // The animator sits on the plaster's parent, which the track path starts from.
  object.AddComponent<engine::Animator>().SetController(StickingMotion());
  auto& controller = object.AddComponent<Orvanta::BandAidController>();

  const float half = p.length * 0.5f;
  // The ends lie on the straight line through the middle, half a length to either side, and don't
  // follow the skin's curve.
  SceneObject& start = SceneParts::Child(object, "Start", f->along * (startSide * half));
  SceneObject& end = SceneParts::Child(object, "End", f->along * (-startSide * half));
  bandAid.bandAidController = controller;
  bandAid.startPoint = start.transform;
  bandAid.endPoint = end.transform;
  bandAid.axis = p.axis;
  bandAid.woundBlendShapeIndex = p.cut;
  bandAid.swipeTutorial = parts.root->GetWorld().FindObjectOfType<Orvanta::UI::SwipeTutorial>(true);
  const std::vector<OperationCamera::Segment> segments = {{start, end}};
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "BandAidCamera"))
    bandAid.opCamera = *camera;
}

}  // namespace content
