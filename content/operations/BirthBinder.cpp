#include "content/operations/BirthBinder.h"

#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/CutBinder.h"
#include "content/operations/OperationCamera.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ContentError.h"
#include "game/level/HoldData.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/grasping/TweezersController.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec3;

const Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float SINK = 0.45f;         // of its size, the baby lies this deep in the patient
constexpr float TOWARD_VIEW = 0.08f;  // the cutting spot leans toward the camera
constexpr float CORD_RADIUS = 0.014f;
const Color CORD_COLOR(1.0f, 0.62f, 0.68f, 1.0f);
const Color EYE_COLOR(0.08f, 0.06f, 0.06f, 1.0f);
const Color CHEEK_COLOR(1.0f, 0.55f, 0.62f, 1.0f);
// Keeps the scissors, open beside the cord with their rings further right, in the picture.
const Vec3 SCISSORS_REACH = ScissorsController::WORKING_OFFSET + Vec3(0.2f, 0.0f, 0.0f);

// Low on the patient's front, under the plane the tweezers are steered on.
std::optional<SurfaceHit> SeatOf(const SurfaceProjector& skin, engine::Vec2 at) { return skin.Front(at); }

// A round little striped baby looking at the camera (-z), with two eyes and rosy cheeks.
engine::Mesh BabyMesh(const BirthBinder::Baby& b) {
  const float r = b.size;
  std::vector<engine::Mesh> meshes{MeshFactory::SquashedSphere(Vec3(r * 1.15f, r, r), 24, 14, b.color)};
  std::vector<engine::Mat4> places{MeshFactory::Trs(Vec3(0.0f))};
  for (int i = -2; i <= 2; ++i) {  // stripes over its top, from front to back
    meshes.push_back(MeshFactory::SquashedSphere(Vec3(r * 0.12f, r * 1.02f, r * 1.02f), 12, 10, b.stripeColor));
    places.push_back(MeshFactory::Trs(Vec3(0.45f * r * static_cast<float>(i), 0.0f, 0.0f)));
  }
  for (const float side : {-1.0f, 1.0f}) {
    meshes.push_back(MeshFactory::Sphere(r * 0.16f, 10, 8, EYE_COLOR));
    places.push_back(MeshFactory::Trs(Vec3(side * r * 0.38f, r * 0.2f, -r * 0.9f)));
    meshes.push_back(MeshFactory::Sphere(r * 0.14f, 10, 8, CHEEK_COLOR));
    places.push_back(MeshFactory::Trs(Vec3(side * r * 0.62f, -r * 0.15f, -r * 0.78f)));
  }
  return MeshFactory::Merge(meshes, places);
}

engine::SceneObject& Fresh(engine::SceneObject& model, const std::string& name, Vec3 at) {
  if (engine::SceneObject* old = model.FindChild(name)) model.GetWorld().DestroyImmediate(*old);
  return SceneParts::Child(model, name, at);
}

// Where the finger is when the tweezers, steered on their plane, are over the baby.
engine::SceneObject& FingerSpot(const PatientParts& parts, const engine::SceneObject& baby) {
  using Orvanta::OperationTools::TweezersController;
  engine::SceneObject& root = *parts.root;
  Vec3 at = root.transform.InverseTransformPoint(baby.transform.Position()) - TweezersController::FINGER_OFFSET;
  at.y = TweezersController::READY_SPOT.y - TweezersController::TABLE_SPOT.y;
  if (engine::SceneObject* old = root.FindChild("BirthFingerSpot")) root.GetWorld().DestroyImmediate(*old);
  return SceneParts::Child(root, "BirthFingerSpot", at);
}

}  // namespace

BirthBinder::Baby BirthBinder::ReadBaby(const engine::JsonReader& birth) {
  birth.OnlyFields({"at", "size", "lift", "tweezerAngle", "color", "stripeColor"});
  Baby b;
  b.at = birth.Vec2("at");
  b.size = birth.OptionalPositive("size", b.size);
  b.lift = birth.OptionalPositive("lift", b.lift);
  b.tweezerAngle = birth.OptionalPositive("tweezerAngle", b.tweezerAngle);
  b.color = birth.OptionalColor("color", b.color);
  b.stripeColor = birth.OptionalColor("stripeColor", b.stripeColor);
  return b;
}

void BirthBinder::Check(const PatientDescriptor& patient, const std::string& file) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  if (!data) throw engine::ContentError(file, "stages.Birth", "missing: the birth stage needs its baby");
  const Baby baby = ReadBaby(*data);
  const SurfaceProjector skin(patient.body.shape.Build(1.0f, patient.body.color));
  if (!SeatOf(skin, baby.at)) data->Fail("at", "does not land on the patient's skin");
}

void BirthBinder::Configure(Orvanta::Birth& stage, const PatientParts& parts) {
  const std::optional<engine::JsonReader> data = StageData(parts.stageData);
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  engine::SceneObject* model = parts.model.Get();
  if (!data || !body || !body->SharedMesh() || !model) return;
  const SurfaceProjector skin(*body->SharedMesh());
  const Baby b = ReadBaby(*data);
  const std::optional<SurfaceHit> seat = SeatOf(skin, b.at);
  if (!seat) {
    engine::Log::Error("Birth: the baby of " + parts.root->name + " misses the skin");
    return;
  }
  const Vec3 inside = seat->point - glm::normalize(seat->normal) * (b.size * SINK);
  engine::SceneObject& baby = Fresh(*model, "Baby", inside);
  SceneParts::AddMesh(baby, BabyMesh(b), SceneParts::Toon("Baby", 0.35f), true);
  baby.AddComponent<Orvanta::HoldData>().tweezerAngle = b.tweezerAngle;
  baby.AddComponent<engine::SphereCollider>().SetRadius(b.size * 1.8f);  // found as soon as the tip covers it

  const Vec3 cutSpot = seat->point + UP * b.lift + Vec3(0.0f, 0.0f, -TOWARD_VIEW);
  engine::SceneObject& cutAt = Fresh(*model, "BabyCutSpot", cutSpot);
  const Vec3 end(skin.Max().x + b.size * 2.5f, skin.Min().y + b.size, seat->point.z - TOWARD_VIEW);
  engine::SceneObject& endAt = Fresh(*model, "BabyEndSpot", end);

  // The cord hangs from the held baby down into the patient; the scissors close across its middle.
  const Vec3 top = cutSpot - UP * b.size;
  const Vec3 middle = (top + seat->point) * 0.5f;
  const Vec3 pivot = CutBinder::PivotFor(middle);
  engine::SceneObject& cord = Fresh(*model, "Cord", pivot);
  const float length = glm::distance(top, seat->point) + b.size * SINK;
  const engine::Quat along = engine::FromToRotation(UP, glm::normalize(top - seat->point));
  SceneParts::AddMesh(
      cord,
      MeshFactory::Merge(
          std::vector<engine::Mesh>{MeshFactory::Cylinder(CORD_RADIUS, length, 10, 4, CORD_COLOR)},
          std::vector<engine::Mat4>{MeshFactory::Trs(middle - pivot - UP * (b.size * SINK * 0.5f), along)}),
      SceneParts::Toon("Cord", 0.2f));
  cord.SetActive(false);  // it shows once the baby is drawn out

  stage.babyTransform = baby.transform;
  stage.babyCutTransform = cutAt.transform;
  stage.babyEndTransform = endAt.transform;
  stage.cord = cord.transform;
  // Its own close view: the baby in the skin, drawn up to the cutting spot, its cord and the
  // scissors open beside it, and the finger that steers the tweezers over the baby.
  engine::SceneObject& finger = FingerSpot(parts, baby);
  const std::vector<OperationCamera::Segment> framed{{baby, cutAt}, {cord, cord}, {finger, finger}};
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, framed, "BirthCamera", SCISSORS_REACH))
    stage.opCamera = *camera;
}

}  // namespace content
