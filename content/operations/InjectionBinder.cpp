/*
 * Turns a patient's injection data into the stage's points, syringe resting place and camera.
 * Check tries the data of a patient file against its skin and parts; Configure reads the data for
 * a built patient, and both use the same readers and SeatOf. Configure first clears the points of
 * an earlier call, then seats each point, gives it a trigger and a marker, and lets the effect's
 * builder from the Effects table add its component and meshes. The seated points then decide where
 * the syringe hovers and what the camera frames.
 */
#include "content/operations/InjectionBinder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/StageSurface.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/operations/grasping/ArtichokeLeafInjection.h"
#include "game/operations/grasping/CarambolaInjection.h"
#include "game/operations/grasping/CitronInjection.h"
#include "game/operations/grasping/InjectionPointPainter.h"

namespace content {

namespace {

using engine::Color;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec3;

constexpr const char* POINTS_ROOT = "InjectionPoints";
const Vec3 SYRINGE_REACH(0.0f, 0.4f, 0.0f);  // the barrel above the needle, kept in the view
constexpr float READY_HEIGHT = 0.32f;        // above the highest point, where the syringe hovers
constexpr float READY_TOWARD_CAMERA = 0.12f;
constexpr float FRAME_LOW_LIFT = 0.12f;  // the patient's lowest tips may leave the picture a little
constexpr float LENS_FOV = 54.0f;        // wider than other stages: the syringe swings out to the sides

// One entry of "points". The field at holds x and z when fromTop is set, otherwise x and y; part
// matters to citronLegs alone, and lean to the leaves.
struct Point {
  bool fromTop = false;
  engine::Vec2 at{0.0f};
  float size = 0.07f;
  std::string part;
  float lean = 25.0f;
  float turn = 0.0f;  // degrees about the skin's normal: which way a leaf leans and droops
};

struct Look {
  Color color;       // the untreated look
  Color freshColor;  // the treated look
};

using EffectBuilder = void (*)(SceneObject& point, const Point& data, const Look& look, const PatientParts& parts);

Mesh Leaf(float size, Color color, float lean) {
  // A flat petal standing up along +y from its base at the origin, leaning `lean` degrees outward (+z).
  Mesh leaf = MeshFactory::Teardrop(size * 0.6f, size * 2.0f, 1.3f, 18, 10, color);
  // Raised by size, half of its height, before the lean below, so that the leaf turns about its
  // base and not its middle; z is thinned to 0.4.
  MeshFactory::BakeTransform(
      leaf, MeshFactory::Trs(Vec3(0.0f, size, 0.0f), engine::Quat(1, 0, 0, 0), Vec3(1.0f, 1.0f, 0.4f)));
  MeshFactory::BakeTransform(leaf, MeshFactory::Trs(Vec3(0.0f), engine::Euler(lean, 0.0f, 0.0f)));
  return leaf;
}

// A leaf drooping over the skin, whose blend shape 0 straightens it to stand up.
engine::SkinnedMeshRenderer& DroopingLeaf(SceneObject& parent, const std::string& name, float size, float lean) {
  // The two leaves differ only in lean, so their vertices match one to one and can be subtracted.
  // A lean of 25 gives a drooped leaf at 95 degrees from the normal, just past level with the
  // skin.
  const Mesh upright = Leaf(size, Color(1.0f), lean);
  Mesh drooped = Leaf(size, Color(1.0f), lean + 70.0f);
  std::vector<Vec3> deltas(upright.VertexCount());
  // Upright minus drooped: at full weight the shape carries each drooped vertex to its upright
  // place.
  for (size_t i = 0; i < deltas.size(); ++i) deltas[i] = upright.positions[i] - drooped.positions[i];
  drooped.AddBlendShape("Straighten", deltas);
  return SceneParts::AddSkinnedMesh(SceneParts::Child(parent, name), std::move(drooped), SceneParts::Toon(name, 0.15f),
                                    true);
}

void BuildCarambola(SceneObject& point, const Point& p, const Look& look, const PatientParts&) {
  auto& effect = point.AddComponent<Orvanta::CarambolaInjection>();
  Mesh patch = MeshFactory::SquashedSphere(Vec3(p.size, p.size * 0.22f, p.size), 20, 8, look.color);
  effect.carambolaMeshRenderer = SceneParts::AddMesh(SceneParts::Child(point, "Wilted"), std::move(patch),
                                                     SceneParts::Toon("CarambolaWilted", 0.0f));
  // Narrower but taller than the patch: at size 0.07 it rises 0.032 against the patch's 0.015, and
  // the effect gets its transform to work on.
  SceneObject& ridge = SceneParts::Child(point, "Ridge");
  SceneParts::AddMesh(
      ridge, MeshFactory::SquashedSphere(Vec3(p.size * 0.8f, p.size * 0.45f, p.size * 0.8f), 20, 10, look.freshColor),
      SceneParts::Toon("CarambolaRidge", 0.8f), true);
  effect.swelling = ridge.transform;
}

void BuildCitronLeg(SceneObject& point, const Point& p, const Look& look, const PatientParts& parts) {
  auto& effect = point.AddComponent<Orvanta::CitronInjection>();
  SceneObject* leg = parts.model ? parts.model->FindDeep(p.part) : nullptr;
  engine::MeshRenderer* yellow = leg ? leg->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!yellow || !yellow->mesh) return;
  effect.yellowLeg = *yellow;
  Mesh green = *yellow->mesh;
  // In this effect color paints the green copy, and freshColor is not read.
  for (Color& c : green.colors) c = look.color;
  // Grown 12 percent across and 2 percent along, so that the green leg encloses the yellow one and
  // their surfaces do not coincide.
  MeshFactory::BakeTransform(green, MeshFactory::Trs(Vec3(0.0f), engine::Quat(1, 0, 0, 0), Vec3(1.12f, 1.02f, 1.12f)));
  const std::string name = "Green" + p.part;
  // The green copy hangs on the leg, outside the points' holder, so RemoveOldPoints does not reach
  // it and it is removed here.
  if (SceneObject* old = leg->FindChild(name)) leg->GetWorld().DestroyImmediate(*old);
  effect.greenLeg = SceneParts::AddMesh(SceneParts::Child(*leg, name), std::move(green), SceneParts::Toon(name, 0.1f));
}

void BuildPhysalisLeaf(SceneObject& point, const Point& p, const Look& look, const PatientParts&) {
  auto& effect = point.AddComponent<Orvanta::PhysalisLeafInjection>();
  effect.dryLeafSkinnedMesh = DroopingLeaf(point, "DryLeaf", p.size, p.lean);
  effect.initialColor = look.color;
  effect.targetColor = look.freshColor;
}

void BuildArtichokeLeaf(SceneObject& point, const Point& p, const Look& look, const PatientParts&) {
  auto& effect = point.AddComponent<Orvanta::ArtichokeLeafInjection>();
  effect.dryLeafSkinnedMesh = DroopingLeaf(point, "DryLeaf", p.size, p.lean);
  effect.initialColor = look.color;
  // Stops at 70 percent of the way to the fresh colour: with the default colours red goes from
  // 0.55 to 0.445 and not to 0.4.
  effect.targetColor = glm::mix(look.color, look.freshColor, 0.7f);
  Mesh fresh = Leaf(p.size * 1.15f, look.freshColor, p.lean * 0.6f);
  // A shape that moves nothing, so that the fresh leaf has a blend shape 0 just as the dry one
  // does.
  fresh.AddBlendShape("Straighten", std::vector<Vec3>(fresh.VertexCount(), Vec3(0.0f)));
  effect.freshLeafSkinnedMesh = SceneParts::AddSkinnedMesh(SceneParts::Child(point, "FreshLeaf"), std::move(fresh),
                                                           SceneParts::Toon("ArtichokeFreshLeaf", 0.45f), true);
}

void BuildSwell(SceneObject& point, const Point& p, const Look& look, const PatientParts&) {
  // Scales the whole point, so the marker ring shrinks with the sphere: at size 0.07 they are
  // 0.035 and 0.028 in radius.
  point.transform.SetLocalScale(Vec3(0.4f));
  SceneParts::AddMesh(point, MeshFactory::Sphere(p.size, 18, 10, look.color), SceneParts::Toon("InjectionSwell", 0.6f));
  auto& effect = point.AddComponent<Orvanta::InjectionPointPainter>();
  effect.isPaintable = false;
  effect.scale = Vec3(1.0f);
}

struct Effect {
  EffectBuilder build;
  Look look;
  bool needsPart;
};

const std::map<std::string, Effect, std::less<>>& Effects() {
  static const std::map<std::string, Effect, std::less<>> effects = {
      {"carambola", {BuildCarambola, {Color(0.55f, 0.5f, 0.2f, 1.0f), Color(0.93f, 0.95f, 0.3f, 1.0f)}, false}},
      {"citronLegs", {BuildCitronLeg, {Color(0.45f, 0.7f, 0.25f, 1.0f), Color(1.0f)}, true}},
      {"physalisLeaf", {BuildPhysalisLeaf, {Color(0.6f, 0.45f, 0.28f, 1.0f), Color(1.0f, 0.7f, 0.3f, 1.0f)}, false}},
      {"artichokeLeaf",
       {BuildArtichokeLeaf, {Color(0.55f, 0.45f, 0.25f, 1.0f), Color(0.4f, 0.75f, 0.3f, 1.0f)}, false}},
      {"swell", {BuildSwell, {Color(0.5f, 0.85f, 1.0f, 1.0f), Color(1.0f)}, false}},
  };
  return effects;
}

std::vector<Point> ReadPoints(const engine::JsonReader& data) {
  std::vector<Point> points;
  for (const engine::JsonReader& r : data.Array("points")) {
    Point p;
    p.fromTop = r.Has("top");
    if (!p.fromTop && !r.Has("at")) r.Fail("at", "missing (or \"top\")");
    p.at = p.fromTop ? r.Vec2("top") : r.Vec2("at");
    p.size = static_cast<float>(r.OptionalNumberIn("size", 0.07, 0.02, 0.3));
    p.part = r.OptionalString("part", "");
    p.lean = static_cast<float>(r.OptionalNumberIn("lean", 25.0, -60.0, 80.0));
    p.turn = static_cast<float>(r.OptionalNumberIn("turn", 0.0, -360.0, 360.0));
    points.push_back(p);
  }
  return points;
}

const Effect& ReadEffect(const engine::JsonReader& data) {
  const std::string name = data.String("effect");
  const auto found = Effects().find(name);
  if (found == Effects().end()) data.Fail("effect", "unknown effect \"" + name + "\"");
  return found->second;
}

Look ReadLook(const engine::JsonReader& data, const Effect& effect) {
  return {data.OptionalColor("color", effect.look.color), data.OptionalColor("freshColor", effect.look.freshColor)};
}

std::optional<SurfaceHit> SeatOf(const SurfaceProjector& skin, const Point& p) {
  return p.fromTop ? StageSurface::FromAbove(skin, p.at) : skin.Front(p.at);
}

// A soft ring round the point on the skin: where to bring the syringe. It goes when the point is done.
void AddMarker(SceneObject& point, float size) {
  SceneObject& marker = SceneParts::Child(point, Orvanta::IInject::MARKER, Vec3(0.0f, 0.006f, 0.0f));
  SceneParts::AddMesh(marker, MeshFactory::Torus(size * 1.25f, size * 0.12f, 28, 6, Color(0.55f, 0.95f, 1.0f, 1.0f)),
                      SceneParts::Transparent("InjectionMarker", Color(1.0f, 1.0f, 1.0f, 0.8f)));
}

void RemoveOldPoints(Orvanta::Injection& injection, SceneObject& model) {
  // Cleared before the objects go, so the list holds no destroyed points in between.
  injection.injectionPoints.clear();
  if (SceneObject* old = model.FindChild(POINTS_ROOT)) model.GetWorld().DestroyImmediate(*old);
}

}  // namespace

void InjectionBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  (void)file;
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) return;
  const Effect& effect = ReadEffect(*data);
  // The result is dropped; the call is here so that the colours are read at the check too.
  ReadLook(*data, effect);
  const std::vector<Point> points = ReadPoints(*data);
  if (points.empty()) data->Fail("points", "the injection stage needs at least one point");
  const std::shared_ptr<const SurfaceProjector> skinOfFile = StageSurface::Of(patient);
  const SurfaceProjector& skin = *skinOfFile;
  // ReadPoints keeps the order of this array, so entries[i] is the source of points[i] and a
  // failure names the right entry.
  const std::vector<engine::JsonReader> entries = data->Array("points");
  for (size_t i = 0; i < points.size(); ++i) {
    if (!SeatOf(skin, points[i])) entries[i].Fail(points[i].fromTop ? "top" : "at", "misses the patient's body");
    if (!effect.needsPart) continue;
    const bool known = std::any_of(patient.parts.begin(), patient.parts.end(),
                                   [&](const PatientDescriptor::Part& part) { return part.name == points[i].part; });
    if (!known) entries[i].Fail("part", "names no part of the patient (\"" + points[i].part + "\")");
  }
}

void InjectionBinder::Configure(Orvanta::Injection& injection, const PatientParts& parts) {
  SceneObject* root = parts.root.Get();
  SceneObject* model = parts.model.Get();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  if (!root || !model) return;
  // Comes before the test for data and skin, so a patient without them also loses the points of an
  // earlier call.
  RemoveOldPoints(injection, *model);
  const std::shared_ptr<const SurfaceProjector> skin = StageSurface::Of(parts);
  if (!data || !skin) return;
  const Effect& effect = ReadEffect(*data);
  const Look look = ReadLook(*data, effect);
  SceneObject& holder = SceneParts::Child(*model, POINTS_ROOT);
  std::vector<OperationCamera::Segment> segments;
  Vec3 middle(0.0f);
  float top = -1e9f;
  int index = 0;
  for (const Point& p : ReadPoints(*data)) {
    const std::optional<SurfaceHit> seat = SeatOf(*skin, p);
    // A point that misses the skin is left out, and index does not move: if the second of three
    // misses, the others become Point0 and Point1.
    if (!seat) continue;
    const Vec3 normal = glm::normalize(seat->normal);
    // The turn acts first, about the point's own y, and the tilt onto the normal follows; the
    // other way round the turn would be about the holder's up.
    SceneObject& point =
        SceneParts::Child(holder, "Point" + std::to_string(index++), seat->point,
                          engine::FromToRotation(Vec3(0.0f, 1.0f, 0.0f), normal) * engine::Euler(0.0f, p.turn, 0.0f));
    point.tag = Orvanta::IInject::POINT_TAG;
    engine::SphereCollider& collider = point.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    collider.SetRadius(POINT_REACH);
    AddMarker(point, p.size);
    effect.build(point, p, look, parts);
    injection.injectionPoints.push_back(point.transform);
    segments.push_back({point, point});
    // Measured in the root's space, where the syringe's resting place is set; the points
    // themselves hang under the model.
    const Vec3 local = root->transform.InverseTransformPoint(point.transform.Position());
    middle += local;
    top = std::max(top, local.y);
  }
  // With no point seated there is nothing to average, and the division below would be by zero.
  if (injection.injectionPoints.empty()) return;
  middle /= static_cast<float>(injection.injectionPoints.size());
  SceneObject* ready = root->FindChild("SyringeReady");
  if (!ready) ready = &SceneParts::Child(*root, "SyringeReady");
  // x and z come from the average, y from the highest point: points at heights 0.5 and 0.9 put the
  // syringe at 1.22. A smaller z is nearer the camera.
  ready->transform.SetLocalPosition(Vec3(middle.x, top + READY_HEIGHT, middle.z - READY_TOWARD_CAMERA));
  injection.syringeReady = ready->transform;
  // The whole patient in view, from its lowest point up to the syringe over the points.
  SceneObject* low = root->FindChild("InjectionFrameLow");
  if (!low) low = &SceneParts::Child(*root, "InjectionFrameLow");
  // The skin's bounds are in the model's space; adding the model's position gives the height in
  // the root's space.
  const Vec3 bodyLow = skin->Min() + (model->transform.LocalPosition());
  low->transform.SetLocalPosition(Vec3(0.0f, bodyLow.y + FRAME_LOW_LIFT, skin->Min().z));
  segments.push_back({*low, *low});
  engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "InjectionCamera", SYRINGE_REACH);
  if (!camera) return;
  // Set after Frame, so it widens the view from the distance Frame has already chosen.
  camera->lens.fieldOfView = LENS_FOV;
  injection.opCamera = *camera;
}

}  // namespace content
