/*
 * Builds what the ultrasound stage needs on a patient and on the probe. ReadLook turns the stage's
 * JSON into targets and a shell colour, both for Check, which only validates, and for Configure,
 * which places the targets in the body, finds the skin above them, adds the dark shell and sets
 * the view. AttachProbe gives the tool a downward camera that draws only the target layer into a
 * texture, and the monitor shows that same texture. The two halves meet through the target layer:
 * BuildTarget puts objects on it and the probe's camera filters by it.
 */
#include "content/operations/UltrasoundBinder.h"

#include <optional>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "content/operations/StageSurface.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/operations/cutting/UltrasoundController.h"
#include "game/operations/cutting/UltrasoundProgress.h"
#include "game/operations/cutting/UltrasoundTimer.h"

namespace content {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

const Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float PROBE_LIFT = 0.1f;             // the probe's arrival above the skin
const Vec3 PROBE_REACH(0.0f, 0.55f, 0.0f);     // its handle and bar above the skin
const Vec3 VIEW_FROM_WORK(0.0f, 2.3f, -2.5f);  // the stage view, from the probe's arrival point
constexpr float VIEW_LIFT = 0.3f;              // it looks a little above that point, leaving room for the bar
constexpr float SHELL_LIFT = 0.006f;           // the x-ray shell's height over the skin
const Color ECHO(0.86f, 0.95f, 0.9f, 1.0f);    // how a target shows on the scan picture

enum class ETargetKind { Baby, Seed, Heart };
struct KindName {
  std::string_view name;
  ETargetKind value;
};
// The names the patient file may use. A new kind needs an entry here, a value in the enum and a
// case in ShapeOf, where a kind without a case is drawn as a seed.
constexpr KindName KINDS[] = {{"baby", ETargetKind::Baby}, {"seed", ETargetKind::Seed}, {"heart", ETargetKind::Heart}};

// The defaults matter: a patient without data for this stage gets exactly this target, a seed of
// size 0.1 at the body's middle.
struct Target {
  ETargetKind kind = ETargetKind::Seed;
  Vec3 at{0.0f};
  float size = 0.1f;
};

struct ScanLook {
  std::vector<Target> targets;
  Color shade{0.04f, 0.07f, 0.18f, 0.62f};
};

ScanLook ReadLook(const std::optional<engine::JsonReader>& data) {
  ScanLook look;
  // No stage data at all is allowed and gives one default target, whereas data with an empty
  // target list is an error. Either way the caller can count on at least one target.
  if (!data) {
    look.targets.push_back({});
    return look;
  }
  data->OnlyFields({"targets", "shade"});
  for (const engine::JsonReader& target : data->Array("targets")) {
    target.OnlyFields({"kind", "at", "size"});
    look.targets.push_back({target.OneOf("kind", KINDS), target.Vec3("at"), target.Positive("size")});
  }
  if (look.targets.empty()) data->Fail("targets", "expected at least one scan target");
  // The current shade is passed as the fallback, so a file without one keeps the default.
  look.shade = data->OptionalColor("shade", look.shade);
  return look;
}

// A curled-up baby seen from above: a big head, a round back, knees and little arms, `size` long.
Mesh Baby(float size) {
  // All lengths and offsets scale with the size, so at 0.4 the head sits at x = -0.2. The parts
  // share y = 0 and spread over x and z, the plane the probe's camera sees from above.
  const float s = size;
  const std::vector<Mesh> parts = {
      MeshFactory::Sphere(0.36f * s, 18, 10, ECHO),
      MeshFactory::SquashedSphere(Vec3(0.34f, 0.22f, 0.46f) * s, 18, 10, ECHO),
      MeshFactory::Capsule(0.1f * s, 0.42f * s, 10, 4, ECHO),
      MeshFactory::Capsule(0.1f * s, 0.42f * s, 10, 4, ECHO),
      MeshFactory::Capsule(0.08f * s, 0.34f * s, 10, 4, ECHO),
  };
  // Placement i belongs to part i, so the two lists must keep the same length and order: head,
  // body, then three limbs.
  const std::vector<Mat4> at = {
      MeshFactory::Trs(Vec3(-0.5f * s, 0.0f, 0.1f * s)),
      MeshFactory::Trs(Vec3(0.18f * s, 0.0f, 0.0f)),
      MeshFactory::Trs(Vec3(0.45f * s, 0.0f, -0.3f * s), engine::Euler(90.0f, 60.0f, 0.0f)),
      MeshFactory::Trs(Vec3(0.2f * s, 0.0f, -0.42f * s), engine::Euler(90.0f, -20.0f, 0.0f)),
      MeshFactory::Trs(Vec3(-0.2f * s, 0.0f, -0.3f * s), engine::Euler(90.0f, 40.0f, 0.0f)),
  };
  return MeshFactory::Merge(parts, at);
}

// Two spheres side by side make the lobes and a tipped teardrop makes the point. At size 0.2 the
// lobes sit at x = -0.06 and 0.06, z = 0.05, and the teardrop at z = -0.02.
Mesh Heart(float size) {
  const std::vector<Mesh> parts = {MeshFactory::Sphere(0.5f * size, 16, 8, ECHO),
                                   MeshFactory::Sphere(0.5f * size, 16, 8, ECHO),
                                   MeshFactory::Teardrop(0.55f * size, 1.2f * size, 1.0f, 16, 8, ECHO)};
  const std::vector<Mat4> at = {MeshFactory::Trs(Vec3(-0.3f * size, 0.0f, 0.25f * size)),
                                MeshFactory::Trs(Vec3(0.3f * size, 0.0f, 0.25f * size)),
                                MeshFactory::Trs(Vec3(0.0f, 0.0f, -0.1f * size), engine::Euler(90.0f, 0.0f, 0.0f))};
  return MeshFactory::Merge(parts, at);
}

Mesh Seed(float size) {
  Mesh seed = MeshFactory::Teardrop(0.35f * size, size, 1.0f, 14, 8, ECHO);
  // The turn is baked into the vertices, so the target object itself stays unrotated.
  MeshFactory::BakeTransform(seed, MeshFactory::Trs(Vec3(0.0f), engine::Euler(90.0f, 25.0f, 0.0f)));
  return seed;
}

Mesh ShapeOf(const Target& target) {
  switch (target.kind) {
    case ETargetKind::Baby: return Baby(target.size);
    case ETargetKind::Heart: return Heart(target.size);
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enum.
    case ETargetKind::Seed: break;
  }
  return Seed(target.size);
}

// A copy of the body's base shape just off the skin, for the dark x-ray look.
Mesh Shell(const Mesh& body) {
  Mesh shell;
  shell.name = "XrayDark";
  shell.positions = body.positions;
  shell.normals = body.normals;
  shell.uvs = body.uvs;
  shell.indices = body.indices;
  // Stops at the shorter list, so a vertex without a normal stays on the skin instead of reading
  // past the end.
  for (size_t i = 0; i < shell.positions.size() && i < shell.normals.size(); ++i)
    shell.positions[i] += shell.normals[i] * SHELL_LIFT;
  // Plain white instead of the body's own colours, which keeps the skin's painting out of the
  // shell.
  shell.colors.assign(shell.positions.size(), Color(1.0f));
  shell.RecalculateBounds();
  return shell;
}

void BuildTarget(SceneObject& group, const Target& target, size_t index, Orvanta::Ultrasound& stage) {
  SceneObject& object = SceneParts::Child(group, "Target" + std::to_string(index), target.at);
  object.layer = Orvanta::Ultrasound::XRAY_TARGET_LAYER;
  Orvanta::Ultrasound::XRayTargetMask();
  SceneParts::AddMesh(object, ShapeOf(target), SceneParts::Unlit("ScanEcho"));
  // What counts as hitting the target is this sphere, with the file's size as its radius, not the
  // outline of the drawn shape.
  object.AddComponent<engine::SphereCollider>().SetRadius(target.size);
  stage.ultrasoundTimers.emplace_back(object.AddComponent<Orvanta::UltrasoundTimer>());
}

engine::RectTransform& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& object = parent.GetWorld().CreateObject(name, &parent);
  engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
  // Both anchors are the same point, so the element keeps its given size whatever its parent's
  // size; the position runs from that point to the element's centre.
  rect.Place(anchor, anchor, Vec2(0.5f), position, size);
  return rect;
}

// The bar above the probe's handle, in the scene beside the probe.
engine::Image& BuildProgressBar(SceneObject& tool) {
  constexpr Vec2 SIZE(240.0f, 44.0f);
  // The canvas is laid out in units of 240 by 44 and shrunk by 0.001, which makes the bar 0.24 by
  // 0.044 in the tool's own space.
  SceneObject& root =
      SceneParts::Child(tool, "ProgressCanvas", Vec3(0.0f, 0.46f, 0.0f), engine::Quat(1, 0, 0, 0), Vec3(0.001f));
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::ECanvasRenderMode::WorldSpace;
  canvas.referenceResolution = SIZE;
  engine::Image& back = Element(root, "Back", Vec2(0.5f), Vec2(0.0f), SIZE).gameObject.AddComponent<engine::Image>();
  back.color = Color(0.12f, 0.16f, 0.24f, 0.92f);
  // Being 12 smaller both ways, the fill measures 228 by 32 and leaves a rim of 6 of the backing
  // around it.
  engine::Image& fill =
      Element(root, "Fill", Vec2(0.5f), Vec2(0.0f), SIZE - Vec2(12.0f)).gameObject.AddComponent<engine::Image>();
  fill.color = Color(0.35f, 0.95f, 0.55f, 1.0f);
  fill.type = engine::EImageType::Filled;
  fill.fillMethod = engine::EFillMethod::Horizontal;
  // The bar starts empty.
  fill.fillAmount = 0.0f;
  fill.gameObject.AddComponent<Orvanta::UltrasoundProgress>();
  return fill;
}

// The scan monitor in the upper part of the screen: a framed picture of what the probe sees.
engine::RectTransform& BuildMonitor(SceneObject& tool, const std::shared_ptr<engine::Texture>& picture) {
  SceneObject& root = tool.GetWorld().CreateObject("ScanMonitor", &tool);
  root.AddComponent<engine::Canvas>().sortingOrder = 2;
  const Vec2 top(1.0f, 1.0f);
  // Anchored to the top right corner: the centre lies 240 in from the right and the frame is 420
  // wide, which leaves a margin of 30. Its upper edge is 760 - 240 = 520 below the top.
  engine::Image& frame = Element(root, "Frame", top, Vec2(-240.0f, -760.0f), Vec2(420.0f, 480.0f))
                             .gameObject.AddComponent<engine::Image>();
  frame.color = Color(0.2f, 0.28f, 0.42f, 0.95f);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "UltrasoundScan";
  sprite->texture = picture;
  // The frame is 480 high and the picture 400, set 24 below the middle. That leaves 64 free above
  // it, where the label of height 50 fits, and 16 below.
  engine::Image& image = Element(frame.gameObject, "Picture", Vec2(0.5f), Vec2(0.0f, -24.0f), Vec2(400.0f))
                             .gameObject.AddComponent<engine::Image>();
  image.sprite = sprite;
  engine::Text& label = Element(frame.gameObject, "Label", Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f), Vec2(400.0f, 50.0f))
                            .gameObject.AddComponent<engine::Text>();
  label.text = "ULTRASOUND";
  label.fontSize = 36.0f;
  label.color = Color(0.75f, 1.0f, 0.85f, 1.0f);
  return *frame.gameObject.GetComponent<engine::RectTransform>();  // its parent is the monitor
}

}  // namespace

// The texture made here is shared by the camera that draws it and the monitor's sprite that shows
// it. The camera is a child of the tool, so it follows the probe without further code.
void UltrasoundBinder::AttachProbe(SceneObject& tool) {
  auto picture =
      engine::Texture::RenderTarget("UltrasoundScan", PICTURE_SIZE, PICTURE_SIZE, Color(0.02f, 0.03f, 0.05f, 1.0f));
  // Looks straight down once the probe has tilted to its working angle.
  SceneObject& eye =
      SceneParts::Child(tool, "ScanCamera", Vec3(0.0f),
                        engine::Euler(90.0f - Orvanta::OperationTools::UltrasoundController::WORK_TILT.x, 0.0f, 0.0f));
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.fieldOfView = 55.0f;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 3.0f;
  // The same colour the texture was created with, so the picture's background does not change when
  // the camera first draws.
  camera.clearColor = Color(0.02f, 0.03f, 0.05f, 1.0f);
  // Only the scan layer is drawn, so the skin above a target cannot hide it.
  camera.cullingMask = static_cast<std::uint32_t>(Orvanta::Ultrasound::XRayTargetMask());
  camera.depth = -1;
  camera.targetTexture = picture;
  camera.renderShadows = false;  // the echoes are unlit
  Orvanta::OperationTools::UltrasoundController& probe =
      tool.AddComponent<Orvanta::OperationTools::UltrasoundController>();
  probe.ultrasoundCamera = camera;
  probe.progressBar = BuildProgressBar(tool);
  engine::RectTransform& monitor = BuildMonitor(tool, picture);
  probe.monitorFrame = monitor;
  // BuildMonitor returns the frame; the frame's parent is the canvas object that holds the whole
  // monitor.
  probe.scanMonitor = *monitor.gameObject.Parent();
}

void UltrasoundBinder::Check(const PatientDescriptor& patient, const std::string&) {
  // The result is dropped on purpose: reading applies the same rules as Configure, so a bad file
  // is reported without building a patient.
  ReadLook(StageData(patient.stageData));
}

void UltrasoundBinder::Configure(Orvanta::Ultrasound& ultrasound, const PatientParts& parts) {
  const ScanLook look = ReadLook(StageData(parts.stageData));
  SceneObject* model = parts.model.Get();
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  const Mesh* mesh = body ? body->SharedMesh().get() : nullptr;
  // The stage data has been read by now, so its errors show even for a patient without a body;
  // after this point the mesh is known to exist.
  if (!model || !mesh) return;
  // Removed at once, before the new group of the same name is made, so configuring again does not
  // leave two sets of targets.
  if (SceneObject* old = model->FindChild(GROUP)) old->GetWorld().DestroyImmediate(*old);

  SceneObject& group = SceneParts::Child(*model, GROUP);
  // Puts the group's origin at the body's, so that positions taken from the mesh can serve as
  // local positions of the group's children. Only the position is copied, not a turn or a scale.
  group.transform.SetLocalPosition(body->transform.LocalPosition());
  const Vec3 middle = mesh->bounds.center;
  // The returned pointer is gone after this line; the projector stays alive because the patient's
  // parts hold it as well. It cannot be null here, since the body mesh was checked above.
  const SurfaceProjector& projector = *StageSurface::Of(parts);
  // Twice the diagonal of the bounds puts the ray's start well above the body. A body of 1 by 2 by
  // 2 has a diagonal of 3, so the ray starts 6 above the middle while the top is only 1 above it.
  const float reach = glm::length(mesh->bounds.Size()) * 2.0f;
  auto skinAbove = [&](Vec3 p) {
    const std::optional<SurfaceHit> top = projector.Raycast(Vec3(p.x, middle.y + reach, p.z), -UP);
    // Where the ray misses, for a target outside the body's outline, the top of the bounds stands
    // in for the skin.
    return top ? top->point : Vec3(p.x, mesh->bounds.Max().y, p.z);
  };
  // BuildTarget appends to this list, so the timers of an earlier setup must go first.
  ultrasound.ultrasoundTimers.clear();
  // The view frames the skin over the targets, where the probe rides, not the targets themselves.
  std::vector<OperationCamera::Segment> segments;
  Vec3 sum(0.0f);
  for (size_t i = 0; i < look.targets.size(); ++i) {
    Target target = look.targets[i];
    // The file gives positions from the body's middle; from here on they are in mesh space, like
    // the skin points.
    target.at += middle;
    BuildTarget(group, target, i, ultrasound);
    SceneObject& over = SceneParts::Child(group, "Over" + std::to_string(i), skinAbove(target.at));
    // The same object at both ends makes a segment of no length, a single point to keep in view.
    segments.push_back({over, over});
    sum += target.at;
  }
  // The probe comes to the skin above the average of the targets: with two at x = -0.2 and 0.4
  // that is x = 0.1. The division is sound because ReadLook does not return an empty list.
  const Vec3 skin = skinAbove(sum / static_cast<float>(look.targets.size()));
  SceneObject& probePoint = SceneParts::Child(group, PROBE_POINT, skin + UP * PROBE_LIFT);

  SceneObject& xray = SceneParts::Child(group, XRAY);
  engine::MeshRenderer& shell =
      SceneParts::AddMesh(xray, Shell(*mesh), SceneParts::Transparent("XrayDark", look.shade));
  shell.castShadows = false;
  // Built in advance but left inactive, so the body looks normal until the shell is switched on.
  xray.SetActive(false);

  ultrasound.fruitXrayDark = xray;
  ultrasound.workPoint = probePoint.transform;
  engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "UltrasoundCamera", PROBE_REACH);
  // Everything but the view is already set by now; without a camera the stage keeps the one it
  // had.
  if (!camera) return;
  // Higher and further back than a close view: the probe works on the patient's back, and the
  // player must see it there with its bar, the face still in the picture.
  const Vec3 workAt = probePoint.transform.Position();
  // Replaces the position that framing chose. The offset turns with the patient's root; with the
  // root upright the camera stands 2.3 above the arrival point and 2.5 away, and as it aims 0.3
  // above that point it looks down 2.0 over 2.5, about 39 degrees.
  camera->transform.SetPosition(workAt + parts.root->transform.TransformDirection(VIEW_FROM_WORK));
  camera->transform.LookAt(workAt + Vec3(0.0f, VIEW_LIFT, 0.0f), UP);
  ultrasound.opCamera = *camera;
}

}  // namespace content
