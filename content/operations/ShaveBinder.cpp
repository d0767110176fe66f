/*
 * Grows the hair of the shaving stage and fits out the shaver that cuts it. HairPatch turns the
 * authored rectangle into tuft places; Check drops each one onto the skin at start-up, and
 * Configure repeats the same drop to build the groups. The limit box, the camera markers and the
 * stage's list of groups all come from the tufts that landed, so they are made after the tuft
 * loop. AttachShaver works on the tool alone and needs no patient.
 */
#include "content/operations/ShaveBinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/StageSurface.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentError.h"
#include "game/operations/cutting/ShaveLine.h"
#include "game/operations/cutting/ShaverController.h"

namespace content {

using engine::Color;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float TUFT_SPREAD = 0.4f;       // of a cell: the radius the strands root in
constexpr float OUTLINE_RADIUS = 0.007f;  // of the tube round the patch
constexpr float OUTLINE_LIFT = 0.008f;    // off the skin
constexpr float OUTLINE_STEP = 0.03f;     // between the outline's points
constexpr float SHAVER_HEAD_RADIUS = 0.075f;
const Color OUTLINE_PULSE(0.35f, 0.8f, 1.0f, 1.0f);
const Color MARKER(0.55f, 0.9f, 1.0f, 0.55f);
const Vec3 SHAVER_REACH(0.0f, 0.35f, 0.0f);  // the shaver's body above its head, kept in the picture

// Factors above 1 brighten and nothing is clamped here, so a channel may pass 1; alpha stays as it
// was.
Color Shade(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// A tuft of curling strands standing up from the origin along +y.
Mesh TuftMesh(const ShaveBinder::HairPatch& patch, float spread, std::mt19937& random) {
  // All the strands draw from the caller's generator, one value per statement, so adding or moving
  // a draw changes every strand after it, in later tufts too.
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Mesh> strands;
  for (int s = 0; s < patch.strands; ++s) {
    const float angle = 2.0f * engine::PI * unit(random);
    // The square root spreads the roots evenly over the disc: a draw of 0.25 gives half the
    // radius, and the inner half of the radius holds a quarter of the area. Without it the strands
    // would crowd in the middle.
    const float reach = spread * std::sqrt(unit(random));
    const Vec3 root(std::cos(angle) * reach, 0.0f, std::sin(angle) * reach);
    const Vec3 lean = glm::normalize(Vec3(std::cos(angle), 0.0f, std::sin(angle))) * (0.35f + 0.4f * unit(random));
    const float length = patch.length * (0.75f + 0.5f * unit(random));
    // The sideways share grows faster than the height, which makes the curl. With a length of 0.06
    // and a lean of 0.5 the tip ends 0.057 up and 0.021 outwards from the root.
    const std::array<Vec3, 4> path = {root, root + Vec3(0, length * 0.4f, 0) + lean * length * 0.1f,
                                      root + Vec3(0, length * 0.75f, 0) + lean * length * 0.35f,
                                      root + Vec3(0, length * 0.95f, 0) + lean * length * 0.7f};
    const std::array<float, 4> radii = {patch.thickness, patch.thickness * 0.8f, patch.thickness * 0.55f,
                                        patch.thickness * 0.2f};
    strands.push_back(MeshFactory::Tube(path, radii, 5, Shade(patch.color, 0.85f + 0.3f * unit(random))));
  }
  Mesh mesh = MeshFactory::Merge(strands);
  mesh.name = "HairTuft";
  return mesh;
}

void AddCutPuff(SceneObject& group, const ShaveBinder::HairPatch& patch, float spread) {
  engine::ParticleSystem& puff = group.AddComponent<engine::ParticleSystem>();
  // Neither starts by itself nor repeats: the puff waits until it is played.
  puff.playOnEnable = false;
  puff.loop = false;
  puff.shape = engine::EParticleShape::Hemisphere;
  puff.shapeRadius = spread;
  puff.speed = Vec2(0.15f, 0.45f);
  puff.lifetime = Vec2(0.6f, 1.0f);
  puff.size = Vec2(0.01f, 0.02f);
  puff.gravity = 0.08f;
  puff.spin = Vec2(-180.0f, 180.0f);
  puff.maxParticles = 24;
  puff.startColors = {patch.color, Shade(patch.color, 1.3f)};
  puff.colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {0.8f, Color(1.0f)}, {1.0f, Color(1, 1, 1, 0)}};
}

void RegisterHairParticle(engine::World& world, const std::string& name, Color color) {
  // The first colour registered under a name stays; a later call with another colour changes
  // nothing.
  if (world.HasPrefab(name)) return;
  // The colour is captured by value because the prefab may be built long after this call has
  // returned.
  world.RegisterPrefab(name, [color](engine::World& w) -> SceneObject& {
    SceneObject& object = w.CreateObject("ShaveHairParticle");
    engine::ParticleSystem& bits = object.AddComponent<engine::ParticleSystem>();
    bits.loop = true;
    bits.duration = 1.0f;
    bits.rateOverTime = 70.0f;
    bits.shape = engine::EParticleShape::Cone;
    bits.coneAngle = 70.0f;
    bits.shapeRadius = 0.04f;
    bits.speed = Vec2(0.3f, 0.8f);
    bits.lifetime = Vec2(0.5f, 0.9f);
    bits.size = Vec2(0.008f, 0.018f);
    bits.gravity = 0.12f;
    bits.spin = Vec2(-200.0f, 200.0f);
    bits.startColors = {color, Shade(color, 1.35f), Shade(color, 0.7f)};
    bits.colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {0.75f, Color(1.0f)}, {1.0f, Color(1, 1, 1, 0)}};
    return object;
  });
}

// The patch's outline on the skin, one tube for each run of points the skin is under.
Mesh OutlineMesh(const SurfaceProjector& skin, Vec2 low, Vec2 high) {
  std::vector<Vec2> ring;
  // The first corner is repeated at the end so that the fourth side can read its far end.
  const Vec2 corners[] = {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y), low};
  for (int side = 0; side < 4; ++side) {
    const Vec2 a = corners[side], b = corners[side + 1];
    // Rounded down, so the points lie at least a step apart on longer sides: a side of 0.1 gets 3
    // steps of about 0.033. A side shorter than one step still gets one.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / OUTLINE_STEP));
    // Stops short of b, which the next side adds as its own start; doubled points would give the
    // tube pieces of no length.
    for (int i = 0; i < steps; ++i) ring.push_back(glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps)));
  }
  ring.push_back(low);
  std::vector<Mesh> runs;
  std::vector<Vec3> run;
  auto flush = [&] {
    // A tube needs two points, so a lone point between two gaps is dropped.
    if (run.size() >= 2) runs.push_back(MeshFactory::Tube(run, OUTLINE_RADIUS, 6));
    run.clear();
  };
  for (const Vec2& p : ring) {
    const std::optional<SurfaceHit> hit = StageSurface::FromAbove(skin, p);
    if (!hit) {
      flush();
      continue;
    }
    run.push_back(hit->point + hit->normal * OUTLINE_LIFT);
  }
  // The last run has no gap after it to close it.
  flush();
  return runs.empty() ? Mesh() : MeshFactory::Merge(runs);
}

SceneObject& Marker(SceneObject& parent, const char* name, Vec3 at) { return SceneParts::Child(parent, name, at); }

}  // namespace

ShaveBinder::HairPatch ShaveBinder::HairPatch::Read(const engine::JsonReader& data) {
  data.OnlyFields({"from", "to", "columns", "rows", "jitter", "seed", "color", "strands", "length", "thickness"});
  HairPatch patch;
  patch.from = data.Vec2("from");
  patch.to = data.Vec2("to");
  // Both sides must have a real length: the cells are divided out of them, and the outline takes
  // 'from' as its low corner and 'to' as its high one.
  if (patch.from.x >= patch.to.x || patch.from.y >= patch.to.y)
    data.Fail("to", "expected a corner beyond 'from' in x and in z");
  patch.columns = data.IntIn("columns", 1, 20);
  patch.rows = data.IntIn("rows", 1, 20);
  // At most half a cell, so a shaken tuft cannot leave its own cell.
  patch.jitter = static_cast<float>(data.OptionalNumberIn("jitter", 0.3, 0.0, 0.5));
  patch.seed = data.OptionalInt("seed", 1);
  patch.color = data.Color("color");
  patch.strands = data.OptionalIntIn("strands", 8, 1, 40);
  patch.length = static_cast<float>(data.OptionalNumberIn("length", 0.06, 0.005, 0.3));
  patch.thickness = static_cast<float>(data.OptionalNumberIn("thickness", 0.006, 0.001, 0.03));
  return patch;
}

// The generator starts afresh from the seed on each call, so Check tests the very places that
// Configure later plants. For example, x from 0 to 0.4 in 4 columns gives cells of 0.1 with
// centres at 0.05, 0.15, 0.25 and 0.35, and a jitter of 0.3 moves each by up to 0.03.
std::vector<Vec2> ShaveBinder::HairPatch::TuftPlaces() const {
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  std::uniform_real_distribution<float> shake(-jitter, jitter);
  const Vec2 cell((to.x - from.x) / static_cast<float>(columns), (to.y - from.y) / static_cast<float>(rows));
  std::vector<Vec2> places;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const Vec2 centre = from + cell * Vec2(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f);
      // Drawn one at a time, z first: compilers differ in the order they evaluate a call's
      // arguments, and the authored patches were checked with g++'s (last argument first).
      const float dz = shake(random);
      const float dx = shake(random);
      places.push_back(centre + cell * Vec2(dx, dz));
    }
  return places;
}

void ShaveBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) throw engine::ContentError(file, "stages.Shave", "missing: the shaving stage needs its hair");
  const HairPatch patch = HairPatch::Read(*data);
  // Held in a local for the whole function, as the reference below does not keep the projector
  // alive.
  const std::shared_ptr<const SurfaceProjector> skinOfFile = StageSurface::Of(patient);
  const SurfaceProjector& skin = *skinOfFile;
  for (const Vec2& place : patch.TuftPlaces())
    if (!StageSurface::FromAbove(skin, place))
      data->Fail("from", "a tuft at [" + std::to_string(place.x) + ", " + std::to_string(place.y) + "] in " + file +
                             " is off the patient seen from above");
}

void ShaveBinder::Configure(Orvanta::Shave& shave, const PatientParts& parts) {
  shave.hairGroups.clear();
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  const std::shared_ptr<const SurfaceProjector> skin = StageSurface::Of(parts);
  SceneObject* model = parts.model.Get();
  // Leaves before anything is built, with the list of hair groups already empty.
  if (!data || !skin || !model) return;
  const HairPatch patch = HairPatch::Read(*data);
  const Vec2 cell((patch.to.x - patch.from.x) / static_cast<float>(patch.columns),
                  (patch.to.y - patch.from.y) / static_cast<float>(patch.rows));
  // Measured on the narrower side of the cell so that tufts do not spread far into their
  // neighbours: a cell of 0.1 by 0.06 gives 0.024.
  const float spread = TUFT_SPREAD * std::min(cell.x, cell.y);

  SceneObject& hair = SceneParts::Child(*model, "Hair");
  auto material = SceneParts::Toon("Hair", 0.1f);
  // A generator apart from the one in TuftPlaces, so changing the number of strands alters the
  // look of the tufts but not where they stand. The unsigned product wraps for large or negative
  // seeds, which is well defined.
  std::mt19937 random(static_cast<std::uint32_t>(patch.seed) * 7919u + 1u);
  engine::Bounds reach;
  bool any = false;
  Vec3 left(0.0f), right(0.0f);
  for (const Vec2& place : patch.TuftPlaces()) {
    const std::optional<SurfaceHit> hit = StageSurface::FromAbove(*skin, place);
    if (!hit) continue;
    // Counts the groups made so far, so a tuft that misses the skin leaves no gap in the names.
    const int index = static_cast<int>(shave.hairGroups.size());
    // Turns +y to the skin's normal; the tuft, its collider and its puff are all laid out along +y
    // and lean with it.
    SceneObject& group = SceneParts::Child(hair, "Group" + std::to_string(index), hit->point,
                                           engine::FromToRotation(Vec3(0, 1, 0), hit->normal));
    group.tag = Orvanta::OperationTools::ShaverController::HAIR_TAG;
    SceneParts::AddMesh(group, TuftMesh(patch, spread, random), material);
    engine::SphereCollider& collider = group.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    // With a spread of 0.024 and hairs of 0.06 the radius is 0.042 and the centre 0.024 above the
    // root, so the trigger covers the tuft and dips a little into the skin.
    collider.SetRadius(spread + patch.length * 0.3f);
    collider.SetCenter(Vec3(0.0f, patch.length * 0.4f, 0.0f));
    AddCutPuff(group, patch, spread);
    shave.hairGroups.push_back(group);
    if (!any || hit->point.x < left.x) left = hit->point;
    if (!any || hit->point.x > right.x) right = hit->point;
    // Starts at the first tuft; growing the default bounds instead could draw in a point where no
    // hair is.
    if (!any) reach = engine::Bounds{hit->point, Vec3(0.0f)};
    reach.Encapsulate(hit->point);
    reach.Encapsulate(hit->point + hit->normal * patch.length);
    any = true;
  }
  // With no tuft on the skin there is nothing to limit, outline or frame, so those fields of the
  // stage are left untouched.
  if (!any) return;

  // The box the shaver keeps to: the tufts and a little round them, never drawn.
  reach.extents += Vec3(LIMIT_MARGIN, 0.0f, LIMIT_MARGIN);
  SceneObject& limit = SceneParts::Child(*model, "ShaveLimit", reach.center);
  engine::MeshRenderer& box =
      SceneParts::AddMesh(limit, MeshFactory::Box(reach.Size()), SceneParts::Unlit("ShaveLimit"));
  // Only the drawing is switched off: the stage still holds this renderer as its limit.
  box.SetEnabled(false);
  shave.shaveLimitMesh = box;

  // Follows the authored rectangle, while the limit box follows the tufts that landed, so their
  // edges need not match exactly.
  Mesh outline = OutlineMesh(*skin, patch.from - Vec2(LIMIT_MARGIN), patch.to + Vec2(LIMIT_MARGIN));
  if (!outline.positions.empty()) {
    SceneObject& circle = SceneParts::Child(*model, "ShaveArea");
    auto lineMaterial = SceneParts::Unlit("ShaveArea");
    lineMaterial->SetColor(engine::Material::COLOR, Color(1.0f));
    SceneParts::AddMesh(circle, std::move(outline), lineMaterial);
    circle.AddComponent<Orvanta::ShaveLine>().targetColor = OUTLINE_PULSE;
    shave.shaveAreaCircle = circle;
  }

  // Patients whose roots share a name share one prefab, and with it the hair colour registered
  // first.
  const std::string particle = PARTICLE_PREFAB + parts.root->name;
  RegisterHairParticle(parts.root->GetWorld(), particle, patch.color);
  shave.particlePrefab = particle;

  // One segment from the leftmost tuft to the rightmost; with a single tuft both ends are the same
  // point. The shaver's reach is added at the left end.
  const std::vector<OperationCamera::Segment> segments = {{Marker(hair, "From", left), Marker(hair, "To", right)}};
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "ShaveCamera", SHAVER_REACH))
    shave.opCamera = *camera;
}

void ShaveBinder::AttachShaver(SceneObject& tool) {
  engine::Rigidbody& body = tool.AddComponent<engine::Rigidbody>();
  // Moved by code and not by forces, so the tool does not fall or get pushed away.
  body.isKinematic = true;
  body.useGravity = false;
  engine::SphereCollider& head = tool.AddComponent<engine::SphereCollider>();
  head.isTrigger = true;
  head.SetRadius(SHAVER_HEAD_RADIUS);
  // The head's sphere reaches from 0.055 below the pivot to 0.095 above it. The ring at 0.03 below
  // is wider than the sphere, so it shows round the area that cuts.
  head.SetCenter(Vec3(0.0f, 0.02f, 0.0f));
  SceneObject& marker = SceneParts::Child(tool, "Target", Vec3(0.0f, -0.03f, 0.0f));
  SceneParts::AddMesh(marker, MeshFactory::Torus(0.085f, 0.008f, 32, 8),
                      SceneParts::Transparent("ShaverTarget", MARKER));
  auto& shaver = tool.AddComponent<Orvanta::OperationTools::ShaverController>();
  shaver.targetTransform = marker.transform;
  // A model without this point keeps the controller's own default.
  if (SceneObject* point = tool.FindDeep("ParticlePoint")) shaver.particlePoint = point->transform;
}

}  // namespace content
