#include "content/tools/ToolBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/tools/ToolMeshes.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "game/tools/ToolManager.h"

namespace content {

namespace {

using namespace engine;
using Orvanta::EItem;

constexpr int SKIN_COUNT = 3;  // steel and white, candy, gold
const Quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// The colour and shine of one part of a skin.
struct Finish {
  Color color{1.0f};
  float metallic = 0.0f;
  float opacity = 1.0f;
};

struct SkinLook {
  std::string name;
  std::string field;  // "skins[1]", for naming a missing part
  std::map<std::string, Finish> parts;
};

struct Pose {
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  float scale = 1.0f;
};

// One tools/<Kind>.json.
struct ToolDescriptor {
  EItem kind = EItem::None;
  std::string file;
  Pose tray;
  Pose popup;
  Pose toolbox;
  std::vector<SkinLook> skins;
};

Pose ReadPose(const JsonReader& reader, const std::string& field) {
  if (!reader.Has(field)) return {};
  const JsonReader pose = reader.Object(field);
  return {pose.OptionalVec3("position", Vec3(0.0f)), pose.OptionalVec3("rotation", Vec3(0.0f)),
          pose.OptionalFloat("scale", 1.0f)};
}

std::shared_ptr<const ToolDescriptor> LoadDescriptor(EItem kind) {
  const std::string name = Orvanta::ToString(kind);
  const JsonReader reader = Resources::Read("Tools/" + name);
  if (reader.String("kind") != name) reader.Fail("kind", "expected \"" + name + "\"");
  auto descriptor = std::make_shared<ToolDescriptor>();
  descriptor->kind = kind;
  descriptor->file = reader.File();
  descriptor->tray = ReadPose(reader, "tray");
  descriptor->popup = ReadPose(reader, "popup");
  descriptor->toolbox = ReadPose(reader, "toolbox");
  const std::vector<JsonReader> skins = reader.Array("skins");
  if (skins.size() != SKIN_COUNT) reader.Fail("skins", "expected " + std::to_string(SKIN_COUNT) + " skins");
  for (size_t i = 0; i < skins.size(); ++i) {
    SkinLook look;
    look.name = skins[i].String("name");
    look.field = skins[i].Path();
    for (const auto& [partName, part] : skins[i].Object("parts").Members()) {
      look.parts[partName] = {part.Color("color"), part.OptionalFloat("metallic", 0.0f),
                              part.OptionalFloat("opacity", 1.0f)};
    }
    descriptor->skins.push_back(std::move(look));
  }
  return descriptor;
}

// Adds the parts of one model under a root, one material per part kind of the skin.
class PartKit {
 public:
  PartKit(const ToolDescriptor& descriptor, const SkinLook& look) : descriptor_(descriptor), look_(look) {}

  std::shared_ptr<Material> MaterialFor(const std::string& part) {
    if (auto it = materials_.find(part); it != materials_.end()) return it->second;
    const auto found = look_.parts.find(part);
    if (found == look_.parts.end()) throw ContentError(descriptor_.file, look_.field + ".parts." + part, "missing");
    const Finish& finish = found->second;
    auto material = std::make_shared<Material>(finish.opacity < 1.0f ? EShader::Transparent : EShader::Toon,
                                               Orvanta::ToString(descriptor_.kind) + look_.name + part);
    material->SetColor(Material::COLOR, Color(Vec3(finish.color), finish.opacity));
    if (finish.metallic > 0.0f) material->SetFloat("_Metallic", finish.metallic);
    materials_[part] = material;
    return material;
  }

  // A part whose mesh is moved into place by `placement` in the parent's space.
  MeshRenderer& Add(SceneObject& parent, const std::string& part, Mesh mesh, const Mat4& placement = Mat4(1.0f)) {
    MeshFactory::BakeTransform(mesh, placement);
    return SceneParts::AddMesh(SceneParts::Child(parent, part), std::move(mesh), MaterialFor(part), true);
  }

  Color ColorOf(const std::string& part) { return MaterialFor(part)->GetColor(Material::COLOR); }

 private:
  const ToolDescriptor& descriptor_;
  const SkinLook& look_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
};

Mat4 At(Vec3 position, Quat rotation = IDENTITY, Vec3 scale = Vec3(1.0f)) {
  return MeshFactory::Trs(position, rotation, scale);
}

// Cylinders, capsules and cones stand along y (and plates run up y); these turn them onto x or z.
const Quat ALONG_X = FromToRotation(Vec3(0, 1, 0), Vec3(1, 0, 0));
const Quat ALONG_Z = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1));

// ---- Scalpel: the blade's tip at the origin, the handle rising up and back (towards -x), the
// blade's flat facing the camera (-z) and its curved edge underneath.

void BuildScalpel(PartKit& kit, SceneObject& model) {
  // The blade outline, tip first, edge (the belly, on -x) then spine (+x), in the blade's own frame
  // where the tool runs up +y.
  const std::array<Vec2, 16> outline = {{{0.0f, 0.0f},
                                         {-0.016f, 0.010f},
                                         {-0.031f, 0.026f},
                                         {-0.042f, 0.048f},
                                         {-0.047f, 0.075f},
                                         {-0.045f, 0.104f},
                                         {-0.039f, 0.130f},
                                         {-0.030f, 0.150f},
                                         {-0.019f, 0.160f},
                                         {0.004f, 0.160f},
                                         {0.007f, 0.130f},
                                         {0.008f, 0.090f},
                                         {0.007f, 0.050f},
                                         {0.005f, 0.024f},
                                         {0.003f, 0.010f},
                                         {0.0015f, 0.003f}}};
  constexpr float BLADE_SCALE = 1.25f;  // a little larger than life, so it reads on a phone
  std::array<Vec2, outline.size()> blade{};
  std::array<float, outline.size()> thickness{};
  for (size_t i = 0; i < outline.size(); ++i) {
    blade[i] = outline[i] * BLADE_SCALE;
    thickness[i] = i >= 1 && i <= 7 ? 0.0007f : 0.0028f;  // a ground edge, a thick spine
  }
  thickness[0] = 0.0006f;
  kit.Add(model, "blade", ToolMeshes::Plate(blade, thickness, 0.003f, Color(0.72f, 0.72f, 0.74f, 1.0f), Color(1.0f)));
  const float heel = 0.16f * BLADE_SCALE;
  // The slot through the blade shows the neck's bayonet behind it.
  kit.Add(model, "neck", MeshFactory::RoundedBox(Vec3(0.009f, 0.07f, 0.0075f), 0.0035f, 3),
          At(Vec3(-0.012f, heel - 0.05f, 0.0f)));

  // The bayonet neck that holds the blade, then the flat handle with its grip.
  const float handle = heel + 0.055f;  // where the handle begins
  kit.Add(model, "neck", MeshFactory::RoundedBox(Vec3(0.020f, 0.075f, 0.009f), 0.004f),
          At(Vec3(-0.004f, heel + 0.02f, 0.0f)));
  kit.Add(model, "handle", MeshFactory::RoundedBox(Vec3(0.044f, 0.31f, 0.017f), 0.008f, 4),
          At(Vec3(-0.002f, handle + 0.155f, 0.0f)));
  kit.Add(model, "grip", MeshFactory::RoundedBox(Vec3(0.048f, 0.13f, 0.020f), 0.008f, 4),
          At(Vec3(-0.002f, handle + 0.085f, 0.0f)));
  std::vector<Mesh> ridges;
  std::vector<Mat4> places;
  for (int i = 0; i < 5; ++i) {
    ridges.push_back(MeshFactory::RoundedBox(Vec3(0.051f, 0.008f, 0.023f), 0.003f, 2));
    places.push_back(At(Vec3(-0.002f, handle + 0.04f + 0.022f * static_cast<float>(i), 0.0f)));
  }
  kit.Add(model, "ridge", MeshFactory::Merge(ridges, places));
  kit.Add(model, "cap", MeshFactory::SquashedSphere(Vec3(0.021f, 0.014f, 0.012f), 20, 10),
          At(Vec3(-0.002f, handle + 0.313f, 0.0f)));
}

// ---- Scissors: lying flat, the pivot at the origin, blades forward (+z) and rings back. Each
// blade turns with its ring about the local y axis: both at 35 degrees they are closed.

constexpr float SCISSORS_CLOSED = 35.0f;

void BuildScissorBlade(PartKit& kit, SceneObject& blade, float side) {
  const Quat undo = Euler(0.0f, -SCISSORS_CLOSED, 0.0f);  // so the closed pose points along +z
  const std::array<Vec2, 9> outline = {{{0.0f, -0.016f},
                                        {0.022f * side, 0.0f},
                                        {0.021f * side, 0.09f},
                                        {0.015f * side, 0.18f},
                                        {0.003f * side, 0.25f},
                                        {-0.005f * side, 0.22f},
                                        {-0.01f * side, 0.11f},
                                        {-0.012f * side, 0.0f},
                                        {-0.008f * side, -0.024f}}};
  const std::array<float, 9> thickness = {0.004f, 0.004f, 0.002f, 0.002f, 0.0015f, 0.004f, 0.004f, 0.004f, 0.004f};
  const float layer = 0.005f * side;  // one blade over the other
  kit.Add(blade, "blade", ToolMeshes::Plate(outline, thickness, 0.004f), At(Vec3(0, layer, 0), undo * ALONG_Z));
  const Vec3 ring = undo * Vec3(0.06f * side, 0.0f, -0.14f);
  const std::array<Vec3, 3> shank = {Vec3(0.0f, layer, -0.01f),
                                     undo * Vec3(0.02f * side, 0.0f, -0.06f) + Vec3(0, layer, 0),
                                     ring + Vec3(0, layer, 0) - glm::normalize(ring) * 0.042f};
  kit.Add(blade, "shank", MeshFactory::Tube(shank, 0.011f, 10));
  kit.Add(blade, "handle", MeshFactory::Torus(0.04f, 0.013f, 28, 12), At(ring + Vec3(0, layer, 0)));
}

void BuildScissors(PartKit& kit, SceneObject& model) {
  SceneObject& left = SceneParts::Child(model, "Left", Vec3(0.0f), Euler(0.0f, SCISSORS_CLOSED, 0.0f));
  SceneObject& right = SceneParts::Child(model, "Right", Vec3(0.0f), Euler(0.0f, SCISSORS_CLOSED, 0.0f));
  BuildScissorBlade(kit, left, 1.0f);
  BuildScissorBlade(kit, right, -1.0f);
  kit.Add(model, "screw", MeshFactory::Cylinder(0.013f, 0.024f, 16), At(Vec3(0.0f)));
}

// ---- Tweezers: the hinge at the origin, two jaws that point along -z at 180 degrees and open by
// turning about the local y axis.

constexpr float TWEEZERS_REST_OPENING = 6.0f;  // half-opening in degrees until the tool sets its own

void BuildTweezerJaw(PartKit& kit, SceneObject& jaw, float side) {
  const float inward = 0.008f * side;
  kit.Add(jaw, "jaw", MeshFactory::RoundedBox(Vec3(0.014f, 0.03f, 0.28f), 0.005f, 3), At(Vec3(inward, 0.0f, 0.14f)));
  kit.Add(jaw, "grip", MeshFactory::RoundedBox(Vec3(0.018f, 0.034f, 0.09f), 0.006f, 3), At(Vec3(inward, 0.0f, 0.12f)));
  kit.Add(jaw, "tip", MeshFactory::RoundedBox(Vec3(0.008f, 0.016f, 0.03f), 0.003f, 2),
          At(Vec3(inward * 0.4f, -0.004f, 0.27f)));
}

void BuildTweezers(PartKit& kit, SceneObject& model) {
  SceneObject& left = SceneParts::Child(model, "Left", Vec3(0.0f), Euler(0.0f, 180.0f - TWEEZERS_REST_OPENING, 0.0f));
  SceneObject& right = SceneParts::Child(model, "Right", Vec3(0.0f), Euler(0.0f, 180.0f + TWEEZERS_REST_OPENING, 0.0f));
  BuildTweezerJaw(kit, left, 1.0f);
  BuildTweezerJaw(kit, right, -1.0f);
  kit.Add(model, "hinge", MeshFactory::RoundedBox(Vec3(0.034f, 0.03f, 0.035f), 0.01f, 3), At(Vec3(0.0f, 0.0f, 0.008f)));
  SceneParts::Child(model, "RayPoint", Vec3(0.0f, 0.0f, -0.28f));
}

// ---- Syringe: the needle's point at the origin, the barrel above it. The plunger and the liquid
// are one blended mesh: its blend shape 0, "Plunger", pushes the plunger in and empties the barrel.

constexpr float SYRINGE_STROKE = 0.15f;

void BuildSyringe(PartKit& kit, SceneObject& model) {
  kit.Add(model, "needle", MeshFactory::Cylinder(0.0032f, 0.09f, 10), At(Vec3(0.0f, 0.045f, 0.0f)));
  kit.Add(model, "hub", MeshFactory::Cone(0.016f, 0.035f, 16), At(Vec3(0.0f, 0.1f, 0.0f), Euler(180.0f, 0.0f, 0.0f)));
  kit.Add(model, "barrel", MeshFactory::Cylinder(0.032f, 0.2f, 24, 1, Color(1.0f), false),
          At(Vec3(0.0f, 0.217f, 0.0f)));
  kit.Add(model, "flange", MeshFactory::RoundedBox(Vec3(0.12f, 0.012f, 0.05f), 0.006f, 3),
          At(Vec3(0.0f, 0.318f, 0.0f)));
  kit.Add(model, "rings",
          MeshFactory::Merge(std::vector<Mesh>{MeshFactory::Torus(0.033f, 0.003f), MeshFactory::Torus(0.033f, 0.003f)},
                             std::vector<Mat4>{At(Vec3(0, 0.16f, 0)), At(Vec3(0, 0.24f, 0))}));

  const Color plunger = kit.ColorOf("plunger"), liquid = kit.ColorOf("liquid");
  const Mesh parts[] = {
      MeshFactory::Cylinder(0.028f, 0.16f, 20, 4, liquid),                           // liquid, 0.125..0.285
      MeshFactory::Cylinder(0.029f, 0.02f, 20, 1, Color(0.25f, 0.25f, 0.3f, 1.0f)),  // stopper
      MeshFactory::Box(Vec3(0.012f, 0.17f, 0.012f), 1, plunger),                     // rod
      MeshFactory::Cylinder(0.03f, 0.01f, 20, 1, plunger),                           // thumb pad
  };
  const Mat4 places[] = {At(Vec3(0, 0.205f, 0)), At(Vec3(0, 0.295f, 0)), At(Vec3(0, 0.385f, 0)), At(Vec3(0, 0.47f, 0))};
  Mesh mesh = MeshFactory::Merge(parts, places);
  const size_t liquidVertices = parts[0].VertexCount();
  std::vector<Vec3> deltas(mesh.VertexCount(), Vec3(0.0f));
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    const bool liquidTop = i < liquidVertices && mesh.positions[i].y > 0.2f;
    if (i >= liquidVertices || liquidTop) deltas[i] = Vec3(0.0f, -SYRINGE_STROKE, 0.0f);
  }
  mesh.AddBlendShape("Plunger", deltas);
  SceneParts::AddSkinnedMesh(SceneParts::Child(model, "plunger"), std::move(mesh),
                             SceneParts::Toon("SyringePlunger", 0.2f), true);
}

// ---- Cotton swab: the bud at the origin, the stick up +y, a second bud on top.

void BuildCoton(PartKit& kit, SceneObject& model) {
  kit.Add(model, "stick", MeshFactory::Cylinder(0.007f, 0.34f, 12), At(Vec3(0.0f, 0.2f, 0.0f)));
  for (const float y : {0.032f, 0.368f}) {
    Mesh bud = MeshFactory::LumpySphere(0.026f, 0.12f, y > 0.1f ? 7u : 3u, 3.0f, 20, 12);
    kit.Add(model, "cotton", std::move(bud), At(Vec3(0.0f, y, 0.0f), IDENTITY, Vec3(1.0f, 1.55f, 1.0f)));
  }
}

// ---- Vacuum tube: the nozzle's mouth at the origin, the body above, the hose curling away.

void BuildVacuum(PartKit& kit, SceneObject& model) {
  kit.Add(model, "nozzle", MeshFactory::Cylinder(0.022f, 0.17f, 20, 1, Color(1.0f), false),
          At(Vec3(0.0f, 0.085f, 0.0f)));
  kit.Add(model, "collar", MeshFactory::Torus(0.026f, 0.008f), At(Vec3(0.0f, 0.004f, 0.0f)));
  kit.Add(model, "body", MeshFactory::Capsule(0.042f, 0.2f, 20, 6), At(Vec3(0.0f, 0.26f, 0.0f)));
  kit.Add(model, "button", MeshFactory::Cylinder(0.014f, 0.01f, 14), At(Vec3(0.0f, 0.27f, -0.041f), ALONG_Z));
  const std::array<Vec3, 6> hose = {Vec3(0, 0.34f, 0),        Vec3(0, 0.42f, 0.01f),     Vec3(0.04f, 0.48f, 0.06f),
                                    Vec3(0.12f, 0.5f, 0.12f), Vec3(0.22f, 0.47f, 0.16f), Vec3(0.32f, 0.42f, 0.18f)};
  kit.Add(model, "hose", MeshFactory::Tube(hose, 0.018f, 12));
  SceneObject& particle = SceneParts::Child(model, "VacuumParticle", Vec3(0.0f));
  particle.SetActive(false);
}

// ---- Shaver: the cutting head at the origin facing down, the body above it.

void BuildShaver(PartKit& kit, SceneObject& model) {
  kit.Add(model, "foil",
          MeshFactory::Merge(
              std::vector<Mesh>{MeshFactory::Cylinder(0.017f, 0.11f, 18), MeshFactory::Cylinder(0.017f, 0.11f, 18)},
              std::vector<Mat4>{At(Vec3(0, 0.018f, -0.016f), ALONG_X), At(Vec3(0, 0.018f, 0.016f), ALONG_X)}));
  kit.Add(model, "head", MeshFactory::RoundedBox(Vec3(0.125f, 0.04f, 0.07f), 0.012f, 3), At(Vec3(0.0f, 0.045f, 0.0f)));
  kit.Add(model, "body", MeshFactory::RoundedBox(Vec3(0.075f, 0.22f, 0.05f), 0.022f, 4), At(Vec3(0.0f, 0.17f, 0.0f)));
  kit.Add(model, "button", MeshFactory::Cylinder(0.013f, 0.012f, 14), At(Vec3(0.0f, 0.16f, -0.025f), ALONG_Z));
  SceneParts::Child(model, "ParticlePoint", Vec3(0.0f));
}

// ---- Ultrasound probe: the gel face at the origin, the handle above, the cable from its end.

void BuildUltrasound(PartKit& kit, SceneObject& model) {
  kit.Add(model, "face", MeshFactory::RoundedBox(Vec3(0.09f, 0.012f, 0.035f), 0.005f, 2), At(Vec3(0.0f, 0.006f, 0.0f)));
  kit.Add(model, "head", MeshFactory::SquashedSphere(Vec3(0.055f, 0.045f, 0.028f), 24, 12),
          At(Vec3(0.0f, 0.04f, 0.0f)));
  kit.Add(model, "body", MeshFactory::Capsule(0.024f, 0.2f, 18, 6), At(Vec3(0.0f, 0.16f, 0.0f)));
  kit.Add(model, "band", MeshFactory::Torus(0.025f, 0.006f), At(Vec3(0.0f, 0.12f, 0.0f)));
  const std::array<Vec3, 5> cable = {Vec3(0, 0.25f, 0), Vec3(0, 0.31f, 0.01f), Vec3(0.05f, 0.36f, 0.05f),
                                     Vec3(0.14f, 0.37f, 0.1f), Vec3(0.24f, 0.33f, 0.12f)};
  kit.Add(model, "cable", MeshFactory::Tube(cable, 0.008f, 10));
}

// ---- Acne hand: the pinch between thumb and index finger at the origin, a gloved cartoon hand.

void BuildAcneHand(PartKit& kit, SceneObject& model) {
  kit.Add(model, "glove", MeshFactory::SquashedSphere(Vec3(0.075f, 0.06f, 0.05f), 24, 12),
          At(Vec3(0.0f, 0.13f, 0.02f)));
  const std::array<Vec3, 3> thumb = {Vec3(0.06f, 0.12f, 0.0f), Vec3(0.05f, 0.05f, -0.005f), Vec3(0.014f, 0.012f, 0.0f)};
  const std::array<Vec3, 3> index = {Vec3(-0.04f, 0.17f, 0.0f), Vec3(-0.045f, 0.07f, -0.005f),
                                     Vec3(-0.014f, 0.012f, 0.0f)};
  const std::array<float, 3> fingerRadii = {0.022f, 0.02f, 0.017f};
  kit.Add(model, "glove", MeshFactory::Tube(thumb, fingerRadii, 12));
  kit.Add(model, "glove", MeshFactory::Tube(index, fingerRadii, 12));
  for (int i = 0; i < 3; ++i) {  // the other fingers curled into the palm
    const float x = -0.035f + 0.03f * static_cast<float>(i);
    kit.Add(model, "glove", MeshFactory::Capsule(0.017f, 0.06f, 12, 4),
            At(Vec3(x, 0.09f, 0.045f), Euler(70.0f, 0.0f, 0.0f)));
  }
  kit.Add(model, "cuff", MeshFactory::Cylinder(0.058f, 0.05f, 24), At(Vec3(0.0f, 0.2f, 0.03f)));
  kit.Add(model, "nail", MeshFactory::SquashedSphere(Vec3(0.008f, 0.004f, 0.007f), 12, 6),
          At(Vec3(0.018f, 0.016f, -0.012f)));
  kit.Add(model, "nail", MeshFactory::SquashedSphere(Vec3(0.008f, 0.004f, 0.007f), 12, 6),
          At(Vec3(-0.018f, 0.016f, -0.012f)));
}

using ModelFunction = void (*)(PartKit&, SceneObject&);

struct KindModel {
  EItem kind;
  ModelFunction build;
  Quat workingTilt;  // how the model sits under the tool's root while it works
};

// The scalpel leans back like a pen held to cut towards +x, its flat turned up a little towards
// the light and the camera above; the others stand upright.
constexpr float SCALPEL_FACE_UP = 12.0f;
const KindModel MODELS[] = {
    {EItem::Scalpel, BuildScalpel,
     Euler(SCALPEL_FACE_UP, 0.0f, 0.0f) * FromToRotation(Vec3(0, 1, 0), glm::normalize(Vec3(-0.72f, 1.0f, 0.0f)))},
    {EItem::Scissors, BuildScissors, IDENTITY},
    {EItem::Tweezers, BuildTweezers, IDENTITY},
    {EItem::Ultrasound, BuildUltrasound, IDENTITY},
    {EItem::Coton, BuildCoton, IDENTITY},
    {EItem::Syringe, BuildSyringe, IDENTITY},
    {EItem::Vacuum, BuildVacuum, IDENTITY},
    {EItem::Shaver, BuildShaver, IDENTITY},
    {EItem::AcneHand, BuildAcneHand, IDENTITY},
};

const KindModel& ModelOf(EItem kind) {
  for (const KindModel& m : MODELS)
    if (m.kind == kind) return m;
  throw std::invalid_argument("no tool model for " + Orvanta::ToString(kind));
}

Bounds BoundsOf(const SceneObject& root) {
  bool any = false;
  Bounds total;
  for (const Renderer* r : root.GetComponentsInChildren<Renderer>(true)) {
    const Bounds b = r->WorldBounds();
    if (!any) total = b;
    else total.Encapsulate(b);
    any = true;
  }
  return total;
}

const char* ModelName(ToolBuilder::EModel model) {
  switch (model) {
    case ToolBuilder::EModel::Ingame: return "Ingame";
    case ToolBuilder::EModel::Popup: return "Popup";
    case ToolBuilder::EModel::Toolbox: return "Toolbox";
  }
  return "";
}

SceneObject& Build(World& world, const ToolDescriptor& descriptor, int skin, ToolBuilder::EModel which,
                   const ToolBuilder::ControllerAttacher& attach) {
  const SkinLook& look = descriptor.skins.at(static_cast<size_t>(skin));
  const KindModel& kindModel = ModelOf(descriptor.kind);
  SceneObject& root = world.CreateObject(Orvanta::ToString(descriptor.kind) + " (" + look.name + ")");
  if (which == ToolBuilder::EModel::Ingame) root.SetActive(false);
  PartKit kit(descriptor, look);
  SceneObject& model = SceneParts::Child(root, "Model");
  kindModel.build(kit, model);
  if (which == ToolBuilder::EModel::Ingame) {
    model.transform.SetLocalRotation(kindModel.workingTilt);
    if (attach) attach(root);
    return root;
  }
  // Display models: centred on the root, turned and scaled for their shelf or popup.
  const Pose& pose = which == ToolBuilder::EModel::Popup ? descriptor.popup : descriptor.toolbox;
  model.transform.SetLocalRotation(Euler(pose.rotation) * kindModel.workingTilt);
  model.transform.SetLocalScale(Vec3(pose.scale));
  const Vec3 centre = BoundsOf(root).center;
  model.transform.SetLocalPosition(-centre + pose.position);
  return root;
}

}  // namespace

std::string ToolBuilder::PrefabName(EItem kind, int skin, EModel model) {
  return "Tools/" + Orvanta::ToString(kind) + "/" + std::to_string(skin) + "/" + ModelName(model);
}

SceneObject& ToolBuilder::BuildModel(World& world, EItem kind, int skin, EModel model) {
  return Build(world, *LoadDescriptor(kind), skin, model, nullptr);
}

std::vector<Orvanta::SkinData> ToolBuilder::RegisterSkins(World& world, const ControllerTable& controllers) {
  std::vector<Orvanta::SkinData> out;
  for (int k = 0; k < Orvanta::ITEM_COUNT; ++k) {
    const EItem kind = static_cast<EItem>(k);
    if (!Orvanta::ToolManager::IsCreatedByManager(kind)) continue;
    const std::shared_ptr<const ToolDescriptor> descriptor = LoadDescriptor(kind);
    const auto found = controllers.find(kind);
    const ControllerAttacher attach = found != controllers.end() ? found->second : nullptr;
    Orvanta::SkinData data{kind, {}};
    for (int skin = 0; skin < static_cast<int>(descriptor->skins.size()); ++skin) {
      Orvanta::Tool tool;
      tool.name = descriptor->skins[static_cast<size_t>(skin)].name;
      for (const EModel model : {EModel::Ingame, EModel::Popup, EModel::Toolbox}) {
        const std::string name = PrefabName(kind, skin, model);
        world.RegisterPrefab(name, [descriptor, skin, model, attach](World& w) -> SceneObject& {
          return Build(w, *descriptor, skin, model, attach);
        });
        (model == EModel::Ingame  ? tool.ingamePrefab
         : model == EModel::Popup ? tool.uiPrefab
                                  : tool.toolboxPrefab) = name;
      }
      data.skins.push_back(std::move(tool));
    }
    out.push_back(std::move(data));
  }
  return out;
}

Orvanta::ToolManager& ToolBuilder::BuildToolManager(World& world, Camera* mainCamera,
                                                    const ControllerTable& controllers) {
  SceneObject& tray = world.CreateObject("ToolTray");
  SceneObject& object = world.CreateObject("ToolManager");
  object.SetActive(false);
  Orvanta::ToolManager& manager = object.AddComponent<Orvanta::ToolManager>();
  manager.mainCamera = mainCamera;
  manager.tools = RegisterSkins(world, controllers);
  for (const Orvanta::SkinData& data : manager.tools) {
    const Pose pose = LoadDescriptor(data.toolType)->tray;
    SceneObject& point = world.CreateObject(Orvanta::ToString(data.toolType) + "SpawnPoint", &tray);
    point.transform.SetPositionAndRotation(pose.position, Euler(pose.rotation));
    manager.SetSpawnPoint(data.toolType, &point.transform);
  }
  object.SetActive(true);
  return manager;
}

}  // namespace content
