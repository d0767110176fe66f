/*
 * Lays a layer of dirt over a patient's body and hands it to the cleaning stage, with a camera
 * view and a spot for the cotton to come to. Stage data becomes a checked list of patches; a ray
 * shot inward finds each patch's place on the skin, and those places feed the pattern painted on a
 * lifted copy of the body mesh. The cotton tool is fitted out separately, with a brush that erases
 * the alpha this pattern puts down. The start-up check and the build share one reader, so they
 * accept the same data.
 */
#include "content/operations/CleanBinder.h"

#include <cmath>
#include <optional>
#include <vector>

#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/operations/cutting/CotonController.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

const Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float COTTON_RISE = 0.22f;  // the cotton's arrival above the patches

// One patch of dirt. The direction starts at the middle of the body's bounds, and the defaults
// describe a patch straight on top.
struct Spot {
  Vec3 direction{0.0f, 1.0f, 0.0f};
  float radius = 0.12f;
};

struct DirtLook {
  std::vector<Spot> spots;
  Color color{0.42f, 0.3f, 0.16f, 1.0f};
  int texture = 128;
  float threshold = 0.03f;
};

// Without stage data the result is one default patch. With data, a bad field fails here, so
// callers can rely on at least one patch, unit directions and an upward y.
DirtLook ReadLook(const std::optional<engine::JsonReader>& data) {
  DirtLook look;
  if (!data) {
    look.spots.push_back({});
    return look;
  }
  data->OnlyFields({"spots", "color", "texture", "threshold"});
  for (const engine::JsonReader& spot : data->Array("spots")) {
    spot.OnlyFields({"direction", "radius"});
    const Vec3 direction = spot.Vec3("direction");
    // Tested before the normalize below, which would divide by zero on such a vector.
    if (glm::length(direction) < 1e-4f) spot.Fail("direction", "expected a direction, not zero");
    if (direction.y <= 0.0f) spot.Fail("direction", "must point upward: the cotton works from above");
    look.spots.push_back({glm::normalize(direction), spot.Positive("radius")});
  }
  if (look.spots.empty()) data->Fail("spots", "expected at least one patch of dirt");
  look.color = data->OptionalColor("color", look.color);
  look.texture = data->OptionalIntIn("texture", look.texture, 16, 512);
  look.threshold = static_cast<float>(data->OptionalNumberIn("threshold", look.threshold, 0.0, 1.0));
  return look;
}

// A copy of the body's base shape lifted off the skin, white, for the dirt texture to colour.
engine::Mesh Shell(const engine::Mesh& body) {
  engine::Mesh shell;
  shell.name = "Dirt";
  shell.positions = body.positions;
  shell.normals = body.normals;
  shell.uvs = body.uvs;
  shell.indices = body.indices;
  // Stops at the shorter of the two arrays, so a mesh without normals gives an unlifted shell
  // instead of a read past the end.
  for (size_t i = 0; i < shell.positions.size() && i < shell.normals.size(); ++i)
    shell.positions[i] += shell.normals[i] * CleanBinder::SHELL_LIFT;
  shell.colors.assign(shell.positions.size(), Color(1.0f));
  shell.RecalculateBounds();
  return shell;
}

// Patches with a soft, uneven edge: solid in their middle, fading out past their radius.
std::function<Color(Vec3)> DirtPattern(std::vector<std::pair<Vec3, float>> centres, Color color) {
  // The function owns its list of centres, so it can be called after the code that built it has
  // returned.
  return [centres = std::move(centres), color](Vec3 p) {
    float alpha = 0.0f;
    for (const auto& [centre, radius] : centres) {
      const float wobble = 0.18f * std::sin(p.x * 61.0f) * std::sin(p.y * 53.0f + 1.3f) * std::sin(p.z * 47.0f + 0.7f);
      // Without the wobble, a patch of radius 0.12 is solid up to 0.08 from its centre (edge 1/3,
      // times 3 gives 1) and gone at 0.12. The wobble moves that rim by at most 0.18 of the radius
      // either way.
      const float edge = 1.0f - glm::distance(p, centre) / radius + wobble;
      // Overlapping patches take the stronger alpha rather than the sum, so they merge without a
      // denser seam.
      alpha = std::max(alpha, std::clamp(edge * 3.0f, 0.0f, 1.0f));
    }
    return Color(Vec3(color) * (0.85f + 0.15f * std::sin(p.x * 90.0f + p.z * 70.0f)), alpha * 0.95f);
  };
}

}  // namespace

void CleanBinder::AttachCotton(SceneObject& tool) {
  engine::SpherePainter& brush = tool.AddComponent<engine::SpherePainter>();
  brush.radius = BRUSH_RADIUS;
  brush.mode = engine::EPaintMode::Erase;
  brush.channelMask = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  engine::Rigidbody& body = tool.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  Orvanta::OperationTools::CotonController& cotton = tool.AddComponent<Orvanta::OperationTools::CotonController>();
  // The controller refers to the brush on the same tool, so the brush has to be added first.
  cotton.brush = brush;
}

void CleanBinder::Check(const PatientDescriptor& patient, const std::string&) {
  // The look is thrown away; the call is made for the failures it raises on bad data.
  ReadLook(StageData(patient.stageData));
}

void CleanBinder::Configure(Orvanta::Clean& clean, const PatientParts& parts) {
  const DirtLook look = ReadLook(StageData(parts.stageData));
  SceneObject* model = parts.model.Get();
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  const engine::Mesh* mesh = body ? body->SharedMesh().get() : nullptr;
  // The dirt is painted through the body's uvs, so a mesh without one uv per vertex is left alone
  // and the stage stays untouched.
  if (!model || !mesh || mesh->uvs.size() != mesh->positions.size()) return;
  // A repeated call replaces the earlier layer instead of stacking a second one on it.
  if (SceneObject* old = model->FindChild(DIRT)) old->GetWorld().DestroyImmediate(*old);

  SceneObject& dirt = SceneParts::Child(*model, DIRT);
  dirt.transform.SetLocalPosition(body->transform.LocalPosition());
  const SurfaceProjector projector(*mesh);
  const Vec3 middle = mesh->bounds.center;
  const float reach = glm::length(mesh->bounds.Size()) * 2.0f;
  std::vector<std::pair<Vec3, float>> centres;
  std::vector<OperationCamera::Segment> segments;
  Vec3 sum(0.0f);
  for (size_t i = 0; i < look.spots.size(); ++i) {
    const Spot& spot = look.spots[i];
    const std::optional<SurfaceHit> hit = projector.Raycast(middle + spot.direction * reach, -spot.direction);
    // A ray that misses still gives a patch, 0.3 from the middle, so there are as many centres as
    // spots.
    const Vec3 at = hit ? hit->point : middle + spot.direction * 0.3f;
    centres.emplace_back(at, spot.radius);
    SceneObject& marker = SceneParts::Child(dirt, "Spot" + std::to_string(i), at);
    marker.transform.SetLocalScale(Vec3(spot.radius));
    segments.push_back({marker, marker});
    sum += marker.transform.Position();
  }
  // The reader refuses an empty list, so this never divides by zero.
  const Vec3 centre = sum / static_cast<float>(look.spots.size());
  SceneObject& cottonPoint = SceneParts::Child(dirt, COTTON_POINT);
  cottonPoint.transform.SetPosition(centre + UP * COTTON_RISE);

  engine::MeshRenderer& renderer =
      SceneParts::AddMesh(dirt, Shell(*mesh), SceneParts::Transparent("Dirt", Color(1.0f)));
  renderer.castShadows = false;
  engine::PaintableSurface& surface = dirt.AddComponent<engine::PaintableSurface>();
  surface.textureWidth = surface.textureHeight = look.texture;
  surface.initialColor = Color(Vec3(look.color), 0.0f);
  // The centres are moved away here and must not be used below this line.
  surface.initialPattern = DirtPattern(std::move(centres), look.color);
  dirt.SetActive(false);  // shown by the stage's levels only

  clean.paintableObject = dirt;
  clean.channelCounter = surface;
  clean.lookAtPoint = cottonPoint.transform;
  clean.acceptableThresholdPercent = look.threshold;
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "CleanCamera", Vec3(0.0f, 0.25f, 0.0f)))
    clean.opCamera = *camera;
}

}  // namespace content
