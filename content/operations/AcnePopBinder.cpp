/*
 * Places a pimple and a holding hand on a patient's skin and hands both to the stage, with a
 * camera that frames them. The stage data gives a direction, a ray cast back along it finds the
 * skin point in the body's space, and that point and its normal are taken to world space before
 * anything is built. The check before play and the real setup read the data through the same
 * function, so they accept the same files. If the body, its mesh or a skin hit is lacking, the
 * stage is left as it was.
 */
#include "content/operations/AcnePopBinder.h"

#include <cmath>
#include <optional>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/patients/SurfaceProjector.h"
#include "content/tools/ToolBuilder.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/ContentError.h"
#include "game/operations/grasping/Acne.h"

namespace content {

namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

const Vec3 UP(0.0f, 1.0f, 0.0f);

// The defaults apply field by field: a file that gives only a size keeps the direction and both
// colours from here.
struct AcneLook {
  Vec3 direction{0.18f, 0.72f, -0.67f};
  float size = 0.085f;
  Color color{1.0f, 0.93f, 0.62f, 1.0f};
  Color baseColor{0.95f, 0.36f, 0.32f, 1.0f};
};

AcneLook ReadLook(const std::optional<engine::JsonReader>& data) {
  AcneLook look;
  if (!data) return look;
  data->OnlyFields({"direction", "size", "color", "baseColor"});
  look.direction = data->OptionalVec3("direction", look.direction);
  // The direction is normalised later, so its length doesn't matter, but one near zero would give
  // a ray with no usable direction.
  if (glm::length(look.direction) < 1e-4f) data->Fail("direction", "expected a direction, not zero");
  look.size = data->OptionalPositive("size", look.size);
  look.color = data->OptionalColor("color", look.color);
  look.baseColor = data->OptionalColor("baseColor", look.baseColor);
  return look;
}

// The surface point of the body seen from its middle along `direction`, in the body's space.
std::optional<SurfaceHit> SkinToward(const engine::Mesh& mesh, Vec3 direction) {
  const SurfaceProjector projector(mesh);
  const Vec3 centre = mesh.bounds.center;
  const Vec3 d = glm::normalize(direction);
  // Twice the length of the bounds' size puts the ray's start outside the box whatever the
  // direction, so the ray comes at the skin from outside and not from within the body.
  const float reach = glm::length(mesh.bounds.Size()) * 2.0f;
  return projector.Raycast(centre + d * reach, -d);
}

void BuildBurst(SceneObject& acne, const AcneLook& look) {
  SceneObject& object = SceneParts::Child(acne, "PopParticle", Vec3(0.0f, look.size * 0.6f, 0.0f));
  engine::ParticleSystem& burst = object.AddComponent<engine::ParticleSystem>();
  burst.duration = 0.6f;
  burst.bursts = {{0.0f, 28}};
  burst.shape = engine::EParticleShape::Hemisphere;
  burst.shapeRadius = 0.03f;
  burst.speed = engine::Vec2(0.5f, 1.3f);
  burst.lifetime = engine::Vec2(0.45f, 0.8f);
  burst.size = engine::Vec2(0.025f, 0.06f);
  burst.gravity = 0.35f;
  burst.endSizeScale = 0.3f;
  burst.startColors = {look.color, Color(1.0f, 1.0f, 0.9f, 1.0f), look.baseColor};
  // The specks stay opaque for the first 70 percent of their life, then fade to clear.
  burst.colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {0.7f, Color(1.0f)}, {1.0f, Color(1, 1, 1, 0)}};
  // Kept inactive, so nothing bursts while the pimple is being built; the pimple's component gets
  // this object as its popParticle.
  object.SetActive(false);
}

// The pimple at full size (the stage shows it at 0.4 of this): a red base on the skin and a
// creamy head whose shine pulses.
engine::Transform& BuildAcne(SceneObject& model, const AcneLook& look, Vec3 point, Vec3 normal) {
  SceneObject& acne = SceneParts::Child(model, AcnePopBinder::ACNE);
  // Turns the pimple's own y axis onto the skin normal, so the children's y offsets below are
  // heights above the skin.
  acne.transform.SetPositionAndRotation(point, engine::FromToRotation(UP, normal));
  SceneObject& ground = SceneParts::Child(acne, "Ground", Vec3(0.0f, 0.004f, 0.0f));
  SceneParts::AddMesh(
      ground,
      MeshFactory::SquashedSphere(Vec3(look.size * 1.25f, look.size * 0.18f, look.size * 1.25f), 24, 8, look.baseColor),
      SceneParts::Toon("AcneGround", 0.1f));
  SceneObject& body = SceneParts::Child(acne, "Body", Vec3(0.0f, look.size * 0.15f, 0.0f));
  engine::Mesh head = MeshFactory::SquashedSphere(Vec3(look.size, look.size * 0.8f, look.size), 24, 12, look.color);
  for (size_t i = 0; i < head.VertexCount(); ++i) {
    // Height within the head, from -1 at the bottom to 1 at the top; the clamp catches rounding at
    // the poles.
    const float rise = std::clamp(head.positions[i].y / (look.size * 0.8f), -1.0f, 1.0f);
    // The colour runs from base to head with height: all base below a rise of about -0.29, 40
    // percent head colour at the middle (0 * 1.4 + 0.4), and all head colour from about 0.43 up.
    head.colors[i] = glm::mix(look.baseColor, look.color, std::clamp(rise * 1.4f + 0.4f, 0.0f, 1.0f));
  }
  engine::MeshRenderer& renderer = SceneParts::AddMesh(body, std::move(head), SceneParts::Toon("AcneHead", 1.0f));
  renderer.GetMaterial().SetFloat(Orvanta::Acne::METALLIC, 1.0f);
  BuildBurst(acne, look);
  Orvanta::Acne& component = acne.AddComponent<Orvanta::Acne>();
  component.acne = body;
  component.acneGround = ground;
  // Found by name, so BuildBurst must have run before this line.
  component.popParticle = acne.FindChild("PopParticle");
  // Scaled down last: the parts above are laid out at full size, and they all shrink together with
  // their parent.
  acne.transform.SetLocalScale(Vec3(component.acneStartScale));
  return acne.transform;
}

// A gloved hand holding the patient on the far side of the pimple, its pinch turned to it.
SceneObject& BuildStaticHand(SceneObject& model, Vec3 point, Vec3 normal) {
  engine::World& world = model.GetWorld();
  SceneObject& hand = ToolBuilder::BuildModel(world, Orvanta::EItem::AcneHand, 0, ToolBuilder::EModel::Ingame);
  hand.name = AcnePopBinder::STATIC_HAND;
  hand.SetParent(&model, false);
  // A direction across the skin and level with the view's x and y. For a normal of (0, 1, 0) it is
  // (1, 0, 0); for a normal along z the product vanishes, and the x axis stands in.
  Vec3 side = glm::cross(normal, Vec3(0.0f, 0.0f, 1.0f));
  if (glm::length(side) < 1e-3f) side = Vec3(1.0f, 0.0f, 0.0f);
  side = glm::normalize(side);
  // Keeps the hand on the positive x side whichever way the normal leans.
  if (side.x < 0.0f) side = -side;
  const Vec3 at = point + side * 0.16f + normal * 0.01f;
  Vec3 toward = point - at;
  // Dropping the height keeps the hand level while it faces the pimple. With the normal straight
  // up, the hand sits 0.16 to the side and looks along (-1, 0, 0).
  toward.y = 0.0f;
  hand.transform.SetPositionAndRotation(at, engine::LookRotation(glm::normalize(toward), UP));
  return hand;
}

}  // namespace

// The look itself is thrown away; reading it is enough to report a bad field.
void AcnePopBinder::Check(const PatientDescriptor& patient, const std::string&) {
  const std::optional<engine::JsonReader> data = StageData(patient.stageData);
  ReadLook(data);
}

void AcnePopBinder::Configure(Orvanta::AcnePop& acnePop, const PatientParts& parts) {
  const AcneLook look = ReadLook(StageData(parts.stageData));
  SceneObject* model = parts.model.Get();
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  const engine::Mesh* mesh = body ? body->SharedMesh().get() : nullptr;
  if (!model || !mesh) return;
  const std::optional<SurfaceHit> hit = SkinToward(*mesh, look.direction);
  if (!hit) return;
  const engine::Transform& skin = body->transform;
  const Vec3 point = skin.TransformPoint(hit->point);
  const Vec3 normal = glm::normalize(skin.TransformDirection(hit->normal));
  // A pimple already on the model goes at once, before a new child with the same name is made.
  if (SceneObject* old = model->FindChild(ACNE)) old->GetWorld().DestroyImmediate(*old);
  acnePop.acneT = BuildAcne(*model, look, point, normal);
  SceneObject& hand = BuildStaticHand(*model, point, normal);
  // The hand starts hidden, and the stage holds the reference to show it by.
  hand.SetActive(false);
  acnePop.staticHand = hand;
  // The view takes in the pimple, the hands either side of it and the face.
  const engine::Ref<SceneObject> pimple = acnePop.acneT->Owner();
  const engine::Ref<SceneObject> holder = hand;
  if (engine::VirtualCamera* camera =
          OperationCamera::Frame(parts, {{pimple, holder}}, "AcnePopCamera", Vec3(-0.3f, 0.15f, 0.0f)))
    acnePop.opCamera = *camera;
}

}  // namespace content
