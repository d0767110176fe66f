/*
 * Assembles a complete patient in the world from its descriptor: body, extra parts, face, arms,
 * cuts and wounds. The skin mesh is built first, since the projector made from it tells the face,
 * arms and cuts where the surface is. Everything hangs under one model object in the skin's own
 * coordinates, so projected points need no conversion. Along the way the builders fill one
 * PatientParts, which is returned to the caller. Prefabs run the same path each time one is
 * spawned.
 */
#include "content/patients/PatientBuilder.h"

#include <memory>
#include <string>
#include <utility>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"
#include "content/meshes/SceneParts.h"
#include "content/patients/ArmBuilder.h"
#include "content/patients/CutBuilder.h"
#include "content/patients/FaceBuilder.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/animation/AnimatorController.h"
#include "engine/resources/Resources.h"

namespace content {

using engine::SceneObject;

namespace {

constexpr float BODY_DETAIL = 5.0f;  // enough rows for slits to open smoothly
constexpr float PART_DETAIL = 1.0f;
const Color THREAD(0.16f, 0.2f, 0.42f, 1.0f);
const Color GUIDE(1.0f);

// The guide's marks are flat colour, drawn in their order over the skin: track, dashes, start ring.
std::shared_ptr<engine::Material> GuideMaterial(std::string name, int drawnAfterTrack) {
  auto material = SceneParts::Unlit(std::move(name));
  material->transparent = true;
  // A higher queue draws later. The marks lie almost on top of each other, so the offsets 0, 1 and
  // 2 settle which one covers which.
  material->renderQueue = engine::Material::DefaultRenderQueue(engine::EShader::Transparent) + drawnAfterTrack;
  material->doubleSided = true;
  material->SetColor(engine::Material::COLOR, GUIDE);
  material->SetFloat("_Opacity", 1.0f);
  return material;
}

std::shared_ptr<const engine::AnimatorController> LoadController(const std::string& path) {
  return engine::AnimatorController::FromJson(engine::Resources::Read(path));
}

void BuildParts(SceneObject& model, const PatientDescriptor& d) {
  // Without parts, no empty "Parts" object is made; cuts and wounds do likewise.
  if (d.parts.empty()) return;
  SceneObject& parts = SceneParts::Child(model, "Parts");
  for (const PatientDescriptor::Part& p : d.parts) {
    Mesh mesh = p.shape.Build(PART_DETAIL, p.color);
    ColorPattern::Apply(mesh, p.patterns);
    SceneObject& object = SceneParts::Child(parts, p.name, p.position);
    object.transform.SetLocalEulerAngles(p.rotation);
    object.transform.SetLocalScale(p.scale);
    SceneParts::AddMesh(object, std::move(mesh), SceneParts::Toon(d.name + p.name, p.metallic), true);
  }
}

void BuildCuts(SceneObject& model, const PatientDescriptor& d, const CutBuilder& cuts, PatientParts& parts) {
  if (d.cuts.empty()) return;
  SceneObject& root = SceneParts::Child(model, "Cuts");
  // The three guide materials are shared by all cuts of this patient, so a change to one shows on
  // every cut.
  auto guide = GuideMaterial("GuideLine", 1);
  guide->SetTexture(engine::Material::MAIN_TEX, CutBuilder::GuideTexture());
  guide->SetFloat("_fade", 1.0f);
  auto track = GuideMaterial("GuideTrack", 0), ring = GuideMaterial("GuideStart", 2);
  // Replaces the opaque white set by GuideMaterial with half alpha.
  track->SetColor(engine::Material::COLOR, Color(1.0f, 1.0f, 1.0f, 0.5f));
  for (std::size_t c = 0; c < d.cuts.size(); ++c) {
    const int index = static_cast<int>(c);
    SceneObject& cut = SceneParts::Child(root, "Cut" + std::to_string(c));
    PatientCut out;
    // The cut's place in the descriptor is also its blend shape on the body and its place in
    // parts.cuts, so the order must stay the same in all three.
    out.blendShapeIndex = index;
    out.object = cut;
    out.start = SceneParts::Child(cut, "Start", cuts.Start(index));
    out.end = SceneParts::Child(cut, "End", cuts.End(index));
    SceneObject& line = SceneParts::Child(cut, "GuideLine");
    out.guideLine = SceneParts::AddMesh(line, cuts.GuideLine(index), guide);
    // Track and ring hang under the line's object, so they go wherever it goes.
    SceneParts::AddMesh(SceneParts::Child(line, "Track"), cuts.GuideTrack(index), track);
    SceneParts::AddMesh(SceneParts::Child(line, "StartRing"), cuts.GuideStart(index), ring);
    out.axis = d.cuts[c].axis;
    out.speedFactor = d.cuts[c].speedFactor;
    parts.cuts.push_back(out);
  }
}

void BuildWounds(SceneObject& model, const PatientDescriptor& d, const CutBuilder& cuts, PatientParts& parts) {
  if (d.wounds.empty()) return;
  SceneObject& root = SceneParts::Child(model, "Wounds");
  for (std::size_t w = 0; w < d.wounds.size(); ++w) {
    // wound.cut has to be a valid index into d.cuts, as it is used unchecked for the path, the
    // axis and the blend shape.
    const PatientDescriptor::Wound& wound = d.wounds[w];
    SceneObject& object = SceneParts::Child(root, "Wound" + std::to_string(w));
    PatientWound out;
    out.blendShapeIndex = wound.cut;
    out.object = object;
    out.start = SceneParts::Child(object, "Start", cuts.Start(wound.cut));
    out.end = SceneParts::Child(object, "End", cuts.End(wound.cut));
    // Unlike the guides, each wound gets a thread material of its own, so one thread's opacity can
    // change without touching the others.
    auto material = SceneParts::Toon("Thread", 0.3f);
    material->SetFloat("_Opacity", 1.0f);
    out.thread = SceneParts::AddSkinnedMesh(SceneParts::Child(object, "Thread"),
                                            cuts.Thread(wound.cut, wound.stitches, THREAD), material);
    // Takes the same stitch count as the thread, so centres and stitches match. The path runs from
    // the cut's end to its start, opposite to out.start and out.end.
    out.path = cuts.ThreadPath(wound.cut, wound.stitches);
    out.axis = d.cuts[static_cast<std::size_t>(wound.cut)].axis;
    out.speedFactor = wound.speedFactor;
    parts.wounds.push_back(out);
  }
}

}  // namespace

PatientDescriptor PatientBuilder::Load(const std::string& name) {
  return PatientDescriptor::FromJson(engine::Resources::Read("Fruits/" + name));
}

PatientParts PatientBuilder::Build(engine::World& world, const std::string& name, SceneObject* parent) {
  return Build(world, Load(name), parent);
}

PatientParts PatientBuilder::Build(engine::World& world, const PatientDescriptor& d, SceneObject* parent) {
  // Both controllers are read before any object is created, so if reading one throws, no
  // half-built patient is left in the world.
  const auto faceController = LoadController(FACE_CONTROLLER);
  const auto armController = LoadController(ARM_CONTROLLER);

  PatientParts parts;
  parts.faceExpressions = d.faceExpressions;
  SceneObject& root = world.CreateObject(d.name, parent);
  parts.root = root;

  Mesh skin = d.body.shape.Build(BODY_DETAIL, d.body.color);
  skin.name = d.name + "Body";
  ColorPattern::Apply(skin, d.body.patterns);
  // CutBuilder keeps a reference to the projector, so the projector must outlive it; declaring it
  // first ensures that.
  const SurfaceProjector projector(skin);
  const CutBuilder cuts(projector, d.cuts);

  // Lifts the model so that the body's lowest point rests at the root's origin: a minimum y of
  // -0.8 gives an offset of +0.8.
  SceneObject& model = SceneParts::Child(root, MODEL, Vec3(0.0f, -skin.bounds.Min().y, 0.0f));
  parts.model = model;

  SceneObject& body = SceneParts::Child(model, "Body");
  body.layer = BODY_LAYER;
  parts.body = body;
  engine::MeshCollider& meshCollider = body.AddComponent<engine::MeshCollider>();
  // The collider takes the plain closed skin, without flesh strips or blend shapes, so it keeps
  // its shape while cuts open.
  meshCollider.SetTriangles(skin.positions, skin.indices);
  parts.bodyCollider = meshCollider;
  // The skin is copied here, not moved. The result keeps the skin's vertices and triangles first,
  // so the collider's indices hold for it too.
  parts.bodyRenderer = SceneParts::AddSkinnedMesh(body, cuts.OpenableBody(skin, d.body.fleshColor),
                                                  SceneParts::Toon(d.name + "Skin", d.body.metallic), true);

  BuildParts(model, d);

  SceneObject& face = SceneParts::Child(model, "Face");
  FaceBuilder::Build(face, projector, d.face, parts);
  // The animator sits on the face object itself, above the named children FaceBuilder has just
  // made.
  engine::Animator& faceAnimator = face.AddComponent<engine::Animator>();
  faceAnimator.SetController(faceController);
  parts.face = face;
  parts.faceAnimator = faceAnimator;

  ArmBuilder::Build(model, projector, d.arms, armController, parts);
  BuildCuts(model, d, cuts, parts);
  BuildWounds(model, d, cuts, parts);
  parts.stageData = d.stageData;
  return parts;
}

void PatientBuilder::RegisterPrefabs(engine::World& world) {
  for (const auto& [name, reader] : engine::Resources::ReadAll("Fruits")) {
    const PatientDescriptor descriptor = PatientDescriptor::FromJson(reader);
    // The descriptor is captured by value because the loop's copy is gone by the time a prefab is
    // spawned. Each spawn builds new meshes and objects and hands back only the root; the rest of
    // PatientParts is dropped.
    world.RegisterPrefab("Fruits/" + name,
                         [descriptor](engine::World& w) -> SceneObject& { return *Build(w, descriptor).root; });
  }
}

}  // namespace content
