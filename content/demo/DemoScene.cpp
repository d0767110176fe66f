/*
 * Builds a whole scene in code: camera, light, room, a tomato patient on a table, two particle
 * systems and a title screen with a play button. The patient comes first, because the particles
 * are placed from its transform and the button's callback refers to both. The slit, the facial
 * features and the juice all take their places from one set of ellipsoid helpers, so a change to
 * BODY_RADII carries them along. The slit's blend shape and both particle systems share
 * SLIT_PERIOD, which keeps their loops equally long.
 */
#include "content/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/demo/BlendShapeLoop.h"
#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using namespace engine;

constexpr float TABLE_TOP = 0.8f;           // height of the table's pad surface
const Vec3 BODY_RADII(0.5f, 0.45f, 0.48f);  // a tomato is a little flattened
const Color TOMATO_RED(0.93f, 0.17f, 0.13f, 1.0f);
const Color LEAF_GREEN(0.32f, 0.7f, 0.24f, 1.0f);
const Color INK(0.13f, 0.06f, 0.09f, 1.0f);  // pupils, brows and mouth

// Takes 0xRRGGBB and gives an opaque colour. For 0xFF8FA3 the channels are 255, 143 and 163, so
// the result is about (1, 0.56, 0.64).
Color Hex(unsigned rgb) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

std::shared_ptr<Material> MakeMaterial(std::string name, EShader shader = EShader::Toon, float metallic = 0.0f) {
  auto material = std::make_shared<Material>(shader, std::move(name));
  // Written only when above zero, so other materials keep whatever value they start with.
  if (metallic > 0.0f) material->SetFloat("_Metallic", metallic);
  return material;
}

// Position and rotation are local to the parent; the default rotation is the identity.
SceneObject& MakeObject(World& world, std::string name, SceneObject* parent, Vec3 position,
                        Quat rotation = Quat(1, 0, 0, 0)) {
  SceneObject& object = world.CreateObject(std::move(name), parent);
  object.transform.SetLocalPosition(position);
  object.transform.SetLocalRotation(rotation);
  return object;
}

// Each call makes its own shared mesh, but the material belongs to everyone who passes the same
// pointer, so changing it later alters all of those parts. The renderer is returned so that
// callers can adjust it, mostly to switch its shadow off.
MeshRenderer& AddMesh(World& world, std::string name, SceneObject* parent, Mesh mesh,
                      std::shared_ptr<Material> material, Vec3 position, Quat rotation = Quat(1, 0, 0, 0)) {
  SceneObject& object = MakeObject(world, std::move(name), parent, position, rotation);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::make_shared<Mesh>(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

// The body is an ellipsoid round the patient's origin: the point of its surface in a direction,
// the outward normal at a surface point, and the point of its front (facing -z) at x, y.
Vec3 SurfacePoint(Vec3 direction) {
  // Dividing by the radii turns the ellipsoid into a unit sphere, and the length measured there is
  // how far d overshoots the surface. For (1, 0, 0) that length is 1 / 0.5 = 2, so the point is
  // (0.5, 0, 0). The direction must not be zero, since it is normalised first.
  const Vec3 d = glm::normalize(direction);
  return d / glm::length(d / BODY_RADII);
}
// This is the normalised gradient of the ellipsoid's equation. Normalising the point alone would
// only be right for a sphere; here the three radii differ. The point must not be the origin.
Vec3 SurfaceNormal(Vec3 point) { return glm::normalize(point / (BODY_RADII * BODY_RADII)); }
Vec3 FrontPoint(float x, float y) {
  // k is the share of the ellipsoid equation left over for z. At (0.06, -0.14) it is 1 - 0.0144 -
  // 0.0968 = 0.889, so z = -0.48 * 0.943 = -0.453. Outside the body's outline k turns negative,
  // and the clamp then gives z = 0, a point off the surface, instead of a NaN.
  const float k = 1.0f - (x / BODY_RADII.x) * (x / BODY_RADII.x) - (y / BODY_RADII.y) * (y / BODY_RADII.y);
  return Vec3(x, y, -BODY_RADII.z * std::sqrt(std::max(0.0f, k)));
}

// The cut on the lower right of the belly, away from the smile so it does not read as a mouth.
const Vec3 SLIT_START = FrontPoint(0.06f, -0.14f);
// FrontPoint reads BODY_RADII while the slit's ends are being initialised, so BODY_RADII must stay
// defined above them in this file.
const Vec3 SLIT_END = FrontPoint(0.3f, -0.3f);
constexpr float SLIT_PERIOD = 2.4f;  // seconds for the slit to open and close again
// Averages only x and y and then finds the skin there again. The plain mean of the two ends would
// lie inside the body: its z is about -0.332, while the skin at (0.18, -0.22) is at -0.381.
Vec3 SlitMiddle() { return FrontPoint((SLIT_START.x + SLIT_END.x) * 0.5f, (SLIT_START.y + SLIT_END.y) * 0.5f); }

// A tile texture: soft squares with thin grout, repeated across the floor.
std::shared_ptr<Texture> FloorTiles() {
  constexpr int SIZE = 64;
  auto texture = std::make_shared<Texture>(SIZE, SIZE);
  texture->name = "DemoFloorTiles";
  // BuildRoom scales the floor's texture coordinates by 14, so the texture has to wrap. Two tiles
  // along each side keep the checker pattern unbroken across the seam.
  texture->repeat = true;
  const Color light = Hex(0xEAF6F3), dark = Hex(0xCDEBE6), grout = Hex(0xB5D9D3);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      // Grout takes the first 2 texels of each 32-texel tile, and the next tile's grout closes the
      // far side. Pixel (40, 10) has remainders 8 and 10, so it is no grout; its tile is (1, 0),
      // whose sum is odd, so it is dark.
      const bool line = x % 32 < 2 || y % 32 < 2;
      const bool odd = ((x / 32) + (y / 32)) % 2 == 1;
      texture->SetPixel(x, y, line ? grout : (odd ? dark : light));
    }
  return texture;
}

// A paper strip across a square quad, with clear edges so its sides stay smooth.
std::shared_ptr<Texture> ConfettiStrip() {
  constexpr int SIZE = 18;
  // The clear texels are white as well, so blending them with the strip's edge fades it without a
  // dark rim. The solid part is 16 texels wide and 8 high.
  auto texture = std::make_shared<Texture>(SIZE, SIZE, Color(1.0f, 1.0f, 1.0f, 0.0f));
  texture->name = "DemoConfetti";
  for (int y = 5; y < SIZE - 5; ++y)
    for (int x = 1; x < SIZE - 1; ++x) texture->SetPixel(x, y, Color(1.0f));
  return texture;
}

void BuildCamera(World& world) {
  SceneObject& object = MakeObject(world, "MainCamera", nullptr, Vec3(0.0f, 2.2f, -4.3f));
  object.tag = "MainCamera";
  object.transform.LookAt(Vec3(0.0f, 1.0f, 0.0f));
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 42.0f;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 50.0f;
  camera.clearColor = Hex(0xFDE7DF);
}

void BuildLight(World& world) {
  RenderSettings& settings = world.Service<RenderSettings>();
  settings.ambientColor = Color(0.64f, 0.62f, 0.68f, 1.0f);
  // The camera's clear colour in BuildCamera has the same value; change the two together.
  settings.clearColor = Hex(0xFDE7DF);
  settings.shadowDistance = 9.0f;
  settings.rimStrength = 0.3f;

  SceneObject& sun = MakeObject(world, "Sun", nullptr, Vec3(-2.0f, 5.0f, -3.0f));
  sun.transform.SetForward(Vec3(0.6f, -1.0f, 0.35f));
  Light& light = sun.AddComponent<Light>();
  light.type = ELightType::Directional;
  light.color = Color(1.0f, 0.93f, 0.82f, 1.0f);
  light.intensity = 1.1f;
  light.castShadows = true;
  light.shadowStrength = 0.6f;
}

void BuildRoom(World& world) {
  SceneObject& room = world.CreateObject("OperatingRoom");
  auto floor = MakeMaterial("DemoFloor");
  floor->SetTexture(Material::MAIN_TEX, FloorTiles());
  floor->SetTextureScale(Material::MAIN_TEX, Vec2(14.0f));
  AddMesh(world, "Floor", &room, MeshFactory::Plane(14.0f, 14.0f), floor, Vec3(0.0f, 0.0f, 3.0f)).castShadows = false;

  const Quat facingCamera = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, -1));  // a plane's +y towards the camera
  // One material serves the wall, the panelling, most of the window and the clock, because each
  // mesh brings its own colour. A change to it shows on all of them.
  auto wall = MakeMaterial("DemoWall");
  AddMesh(world, "BackWall", &room, MeshFactory::Plane(14.0f, 8.0f, 1, 1, Hex(0xFFD9CF)), wall, Vec3(0.0f, 4.0f, 2.6f),
          facingCamera)
      .castShadows = false;
  AddMesh(world, "Wainscot", &room, MeshFactory::Box(Vec3(14.0f, 1.0f, 0.08f), 1, Hex(0xA8DCD5)), wall,
          Vec3(0.0f, 0.5f, 2.56f));
  // The rail spans z 2.47 to 2.61 and the wainscot 2.52 to 2.60, so the rail stands out by 0.05.
  // It also overlaps the wainscot's top edge, which leaves no gap between them.
  AddMesh(world, "WainscotRail", &room, MeshFactory::Box(Vec3(14.0f, 0.08f, 0.14f), 1, Hex(0xFFFFFF)), wall,
          Vec3(0.0f, 1.02f, 2.54f));

  // A window with sky behind it and a round wall clock: enough to read as a room.
  SceneObject& window = MakeObject(world, "Window", &room, Vec3(-1.0f, 1.8f, 2.55f));
  AddMesh(world, "WindowFrame", &window, MeshFactory::RoundedBox(Vec3(1.1f, 0.95f, 0.1f), 0.08f, 3, Hex(0xFFFFFF)),
          wall, Vec3(0.0f));
  // The frame is a solid box whose front face is at z = -0.05, so the sky lies 0.01 in front of
  // it; at or behind that depth it would flicker or vanish. The bar is set further forward again.
  AddMesh(world, "WindowSky", &window, MeshFactory::Plane(0.92f, 0.78f, 1, 1, Hex(0xBFE6FF)),
          MakeMaterial("DemoSky", EShader::Unlit), Vec3(0.0f, 0.0f, -0.06f), facingCamera)
      .castShadows = false;
  AddMesh(world, "WindowBar", &window, MeshFactory::Box(Vec3(0.05f, 0.78f, 0.04f), 1, Hex(0xFFFFFF)), wall,
          Vec3(0.0f, 0.0f, -0.08f));

  SceneObject& clock = MakeObject(world, "WallClock", &room, Vec3(1.05f, 1.78f, 2.55f));
  AddMesh(world, "ClockFace", &clock, MeshFactory::Cylinder(0.26f, 0.06f, 32, 1, Hex(0xFFFFFF)), wall, Vec3(0.0f),
          facingCamera);
  AddMesh(world, "ClockRim", &clock, MeshFactory::Torus(0.26f, 0.035f, 32, 10, Hex(0xFF8FA3)), wall,
          Vec3(0.0f, 0.0f, -0.03f), facingCamera);
  // A box is centred on its own origin, so each hand is pushed out by half its length along its
  // turned direction. Its inner end then stays at the clock's centre whatever the angle.
  const auto addHand = [&](std::string name, float length, float width, float degrees) {
    const Quat turn = AngleAxis(degrees, Vec3(0, 0, 1));
    AddMesh(world, std::move(name), &clock, MeshFactory::Box(Vec3(width, length, 0.02f), 1, INK), wall,
            turn * Vec3(0.0f, length * 0.5f, 0.0f) + Vec3(0.0f, 0.0f, -0.05f), turn);
  };
  // A turn of -60 degrees leans the hand from straight up towards +x, to two o'clock; the minute
  // hand stays upright at twelve.
  addHand("ClockHourHand", 0.13f, 0.035f, -60.0f);
  addHand("ClockMinuteHand", 0.2f, 0.028f, 0.0f);

  // The operating table: a soft pad on a mint top, one pedestal, a wide foot.
  SceneObject& table = MakeObject(world, "OperatingTable", &room, Vec3(0.0f));
  auto tableMaterial = MakeMaterial("DemoTable", EShader::Toon, 0.2f);
  // The top spans y 0.60 to 0.72 and the pad 0.70 to 0.80, so the two overlap slightly and the
  // pad's upper face lands exactly on TABLE_TOP, the height BuildPatient starts from.
  AddMesh(world, "TableTop", &table, MeshFactory::RoundedBox(Vec3(1.6f, 0.12f, 1.0f), 0.05f, 3, Hex(0x7FCFD0)),
          tableMaterial, Vec3(0.0f, TABLE_TOP - 0.14f, 0.0f));
  AddMesh(world, "TablePad", &table, MeshFactory::RoundedBox(Vec3(1.5f, 0.1f, 0.92f), 0.05f, 3, Hex(0xF4FBFA)),
          MakeMaterial("DemoPad"), Vec3(0.0f, TABLE_TOP - 0.05f, 0.0f));
  // The pedestal and foot have fixed heights, unlike the top and pad, and do not follow a change
  // to TABLE_TOP.
  AddMesh(world, "TablePedestal", &table, MeshFactory::Cylinder(0.13f, 0.6f, 24, 1, Hex(0xDDE7EA)), tableMaterial,
          Vec3(0.0f, 0.34f, 0.0f));
  AddMesh(world, "TableFoot", &table, MeshFactory::RoundedBox(Vec3(0.9f, 0.08f, 0.6f), 0.04f, 3, Hex(0x7FCFD0)),
          tableMaterial, Vec3(0.0f, 0.04f, 0.0f));
}

// Whites, pupils with a highlight, brows, rosy cheeks and a smile: one mesh in vertex colours,
// the highlights apart so they stay bright whatever the light.
void BuildFace(World& world, SceneObject& patient) {
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  // Merge pairs each mesh with the placement at the same index, so the two vectors must grow
  // together; adding through this lambda keeps them in step.
  const auto add = [&](Mesh mesh, const Mat4& placement) {
    parts.push_back(std::move(mesh));
    placements.push_back(placement);
  };
  std::vector<Mesh> highlights;
  std::vector<Mat4> highlightPlacements;

  // Mirrors the eye, brow and cheek across x = 0, with -1 for the -x side and 1 for the +x side.
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 eye = SurfacePoint(Vec3(side * 0.36f, 0.3f, -1.0f));
    const Vec3 n = SurfaceNormal(eye);
    const Quat facing = LookRotation(-n);  // local +z into the body, so the flat side lies on it
    add(MeshFactory::SquashedSphere(Vec3(0.12f, 0.145f, 0.06f), 24, 16, Hex(0xFFFFFF)),
        MeshFactory::Trs(eye + n * 0.01f, facing));
    // The pupil is shifted towards the nose and a little down. The white reaches 0.01 + 0.06 =
    // 0.07 out from the skin and the pupil 0.045 + 0.035 = 0.08, so the pupil stays in front of
    // it.
    const Vec3 pupil = eye + facing * Vec3(side * -0.02f, -0.02f, 0.0f) + n * 0.045f;
    add(MeshFactory::SquashedSphere(Vec3(0.068f, 0.08f, 0.035f), 20, 12, INK), MeshFactory::Trs(pupil, facing));
    highlights.push_back(MeshFactory::Sphere(0.022f, 12, 8, Hex(0xFFFFFF)));
    // This sideways shift is not multiplied by side, so both eyes glint on the same side, as they
    // would under one lamp.
    highlightPlacements.push_back(MeshFactory::Trs(pupil + facing * Vec3(0.025f, 0.03f, 0.0f) + n * 0.03f));

    std::vector<Vec3> brow;
    for (int i = 0; i <= 6; ++i) {
      // t runs from -0.5 to 0.5 along the brow. The squared term arches it and the term with side
      // tilts it: on the +x side the height is 0.31 at the inner end, 0.33 in the middle and 0.29
      // at the outer end, and the other brow mirrors that.
      const float t = static_cast<float>(i) / 6.0f - 0.5f;
      const float x = side * 0.36f * BODY_RADII.x * 0.95f + t * 0.16f;
      const Vec3 p = FrontPoint(x, 0.33f - t * t * 0.12f - side * t * 0.02f);
      // The lift is less than the tube's radius of 0.016, so the brow stands out from the skin yet
      // stays sunk in it without a gap.
      brow.push_back(p + SurfaceNormal(p) * 0.012f);
    }
    // The path's points are already in the patient's space, so the tube needs no placement of its
    // own.
    add(MeshFactory::Tube(brow, 0.016f, 8, INK), Mat4(1.0f));

    const Vec3 cheek = SurfacePoint(Vec3(side * 0.55f, 0.02f, -1.0f));
    add(MeshFactory::SquashedSphere(Vec3(0.075f, 0.045f, 0.02f), 16, 8, Hex(0xFF7F86)),
        MeshFactory::Trs(cheek + SurfaceNormal(cheek) * 0.004f, LookRotation(-SurfaceNormal(cheek))));
  }

  std::vector<Vec3> smile;
  std::vector<float> smileRadii;
  for (int i = 0; i <= 12; ++i) {
    // t runs from -1 to 1. The corners sit at y = 0.02 with radius 0.018, and the middle drops to
    // -0.05 and thickens to 0.03.
    const float t = static_cast<float>(i) / 6.0f - 1.0f;
    const Vec3 p = FrontPoint(t * 0.14f, 0.02f - 0.07f * (1.0f - t * t));
    smile.push_back(p + SurfaceNormal(p) * 0.012f);
    smileRadii.push_back(0.018f + 0.012f * (1.0f - t * t));
  }
  add(MeshFactory::Tube(smile, smileRadii, 10, Hex(0x7A1424)), Mat4(1.0f));

  AddMesh(world, "Face", &patient, MeshFactory::Merge(parts, placements), MakeMaterial("DemoFace", EShader::Toon, 0.5f),
          Vec3(0.0f))
      .castShadows = false;
  AddMesh(world, "EyeHighlights", &patient, MeshFactory::Merge(highlights, highlightPlacements),
          MakeMaterial("DemoHighlight", EShader::Unlit), Vec3(0.0f))
      .castShadows = false;
}

void BuildArmsAndCalyx(World& world, SceneObject& patient) {
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  // One arm waves, the other rests on the table; each starts just inside the skin so no gap shows.
  const std::vector<Vec3> waving = {SurfacePoint(Vec3(-1.0f, 0.0f, -0.25f)) + Vec3(0.02f, 0.0f, 0.0f),
                                    Vec3(-0.6f, 0.04f, -0.16f), Vec3(-0.68f, 0.17f, -0.2f),
                                    Vec3(-0.69f, 0.31f, -0.22f)};
  const std::vector<Vec3> resting = {SurfacePoint(Vec3(1.0f, -0.1f, -0.25f)) - Vec3(0.02f, 0.0f, 0.0f),
                                     Vec3(0.6f, -0.1f, -0.18f), Vec3(0.66f, -0.22f, -0.24f),
                                     Vec3(0.66f, -0.33f, -0.28f)};
  for (const auto& arm : {waving, resting}) {
    parts.push_back(MeshFactory::Tube(arm, 0.04f, 12, LEAF_GREEN));
    placements.push_back(Mat4(1.0f));
    parts.push_back(MeshFactory::Sphere(0.075f, 16, 10, Hex(0xFFFFFF)));
    // Places the hand 0.04 beyond the arm's end, in line with its last segment. arm[2] is the last
    // point but one only because both paths have four points; a path of another length needs
    // another index.
    placements.push_back(MeshFactory::Trs(arm.back() + glm::normalize(arm.back() - arm[2]) * 0.04f));
  }
  AddMesh(world, "Arms", &patient, MeshFactory::Merge(parts, placements), MakeMaterial("DemoArms", EShader::Toon, 0.2f),
          Vec3(0.0f));

  // The arms are already merged into their own mesh, so the vectors can be reused; leftovers would
  // put a second pair of arms into the calyx.
  parts.clear();
  placements.clear();
  parts.push_back(MeshFactory::StarPrism(5, 0.26f, 0.08f, 0.05f, 0.0f, 8, 2, LEAF_GREEN));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, BODY_RADII.y - 0.01f, 0.0f), Euler(0.0f, 18.0f, 0.0f)));
  parts.push_back(MeshFactory::Cylinder(0.03f, 0.14f, 12, 1, Hex(0x3E8A2C)));
  placements.push_back(MeshFactory::Trs(Vec3(0.01f, BODY_RADII.y + 0.07f, 0.0f), Euler(0.0f, 0.0f, -12.0f)));
  AddMesh(world, "Calyx", &patient, MeshFactory::Merge(parts, placements),
          MakeMaterial("DemoCalyx", EShader::Toon, 0.2f), Vec3(0.0f));
}

// The patient's origin is the centre of its body, at y = 0.8 + 0.45 * 0.93 = 1.2185, which puts
// its lowest point about 0.03 below the pad's surface. The face, limbs and juice are its children,
// so the button's punch scales them with it.
SceneObject& BuildPatient(World& world) {
  // Settled a little into the soft pad.
  SceneObject& patient = MakeObject(world, "Patient", nullptr, Vec3(0.0f, TABLE_TOP + BODY_RADII.y * 0.93f, 0.0f));

  Mesh body = MeshFactory::SquashedSphere(BODY_RADII, 72, 48, TOMATO_RED);
  // AddSlit changes the mesh in place, so it must run before the mesh is moved into the renderer.
  // The index it returns tells the loop below which blend shape to swing.
  const int slit = MeshShaping::AddSlit(body, "Slit", SLIT_START, SLIT_END, 0.055f, 0.07f);
  SceneObject& bodyObject = MakeObject(world, "Body", &patient, Vec3(0.0f));
  SkinnedMeshRenderer& renderer = bodyObject.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(std::make_shared<Mesh>(std::move(body)));
  renderer.SetSharedMaterial(MakeMaterial("DemoTomatoSkin", EShader::Toon, 0.45f));
  BlendShapeLoop& loop = bodyObject.AddComponent<BlendShapeLoop>();
  loop.shapeIndex = slit;
  loop.period = SLIT_PERIOD;

  // Juicy flesh just under the skin, seen where the slit opens deeper than the skin is thick.
  AddMesh(world, "Flesh", &patient, MeshFactory::SquashedSphere(BODY_RADII * 0.92f, 48, 32, Hex(0xA8142A)),
          MakeMaterial("DemoFlesh", EShader::Toon, 0.3f), Vec3(0.0f))
      .castShadows = false;

  BuildFace(world, patient);
  BuildArmsAndCalyx(world, patient);
  return patient;
}

// Sets what the confetti and the juice have in common. The object's +y axis is turned towards
// `up`, which is given in the parent's space.
ParticleSystem& AddBurst(World& world, std::string name, SceneObject* parent, Vec3 position, Vec3 up) {
  SceneObject& object = MakeObject(world, std::move(name), parent, position, FromToRotation(Vec3(0, 1, 0), up));
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();
  particles.loop = true;
  particles.duration = SLIT_PERIOD;
  particles.shape = EParticleShape::Cone;
  // The white keys leave the start colours as they are; only the alpha changes, staying full for
  // three quarters of a particle's life and then falling to zero. A drop that lives 0.8 s starts
  // to fade at 0.6 s.
  particles.colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {0.75f, Color(1.0f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
  return particles;
}

// Carries plain references to components that belong to the scene's objects. It is meant to be
// used during building only; BuildUi takes a Ref of each for later.
struct Celebration {
  ParticleSystem& confetti;
  ParticleSystem& juice;
};

// Confetti pops over the patient at the start of every loop; juice squirts from the slit as it
// opens widest.
Celebration BuildParticles(World& world, SceneObject& patient) {
  // Confetti has no parent, so it needs a world position and stays put while the patient is
  // punched. The juice is a child of the patient and is placed in its space.
  ParticleSystem& confetti =
      AddBurst(world, "Confetti", nullptr, patient.transform.Position() + Vec3(0.0f, 0.4f, -0.1f), Vec3(0, 1, 0));
  confetti.bursts = {{0.1f, 44}};
  confetti.lifetime = Vec2(1.6f, 2.2f);
  confetti.speed = Vec2(3.2f, 4.8f);
  confetti.size = Vec2(0.09f, 0.14f);
  confetti.spin = Vec2(-420.0f, 420.0f);
  confetti.gravity = 0.3f;
  confetti.drag = 1.8f;
  confetti.coneAngle = 40.0f;
  confetti.shapeRadius = 0.15f;
  confetti.startColors = {Hex(0xFF6FA0), Hex(0xFFD54A), Hex(0x6FE0B8), Hex(0x6EC3FF), Hex(0xB28CFF)};
  confetti.texture = ConfettiStrip();

  const Vec3 slit = SlitMiddle();
  // The skin at the slit faces partly downwards, with a normal of about (0.34, -0.52, -0.79).
  // Adding 1.5 to y makes it 0.98, so the juice squirts up and outwards instead of down at the
  // table.
  ParticleSystem& juice = AddBurst(world, "Juice", &patient, slit, SurfaceNormal(slit) + Vec3(0.0f, 1.5f, 0.0f));
  // The burst comes 2.4 * 0.45 = 1.08 s into the loop, just before the slit is widest at 1.2 s;
  // its weight is then already about 98 of 100.
  juice.bursts = {{SLIT_PERIOD * 0.45f, 24}};
  juice.lifetime = Vec2(0.6f, 1.0f);
  juice.speed = Vec2(2.0f, 3.2f);
  juice.size = Vec2(0.08f, 0.14f);
  juice.gravity = 0.9f;
  juice.drag = 1.5f;
  juice.coneAngle = 35.0f;
  juice.shapeRadius = 0.05f;
  juice.endSizeScale = 0.4f;
  juice.startColors = {Hex(0xFF3B30), Hex(0xFF6B4A), Hex(0xFFB199)};
  return {confetti, juice};
}

RectTransform& AddRect(World& world, std::string name, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                       Vec2 size) {
  SceneObject& object = world.CreateObject(std::move(name), &parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Using one point for both anchors pins the rectangle there at a fixed size, so it does not
  // stretch with its parent.
  rect.Place(anchor, anchor, pivot, position, size);
  return rect;
}

Image& AddImage(World& world, std::string name, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                std::shared_ptr<Sprite> sprite, Color color) {
  SceneObject& object = AddRect(world, std::move(name), parent, anchor, pivot, position, size).gameObject;
  Image& image = object.AddComponent<Image>();
  image.sprite = std::move(sprite);
  // Reads image.sprite because the parameter was moved from on the line above. Sprites with a
  // border are drawn sliced, which keeps their corners in shape at any size; a null sprite falls
  // back to Simple.
  image.type = image.sprite && image.sprite->border != Vec4(0.0f) ? EImageType::Sliced : EImageType::Simple;
  image.color = color;
  return image;
}

// The text fills its parent, so its place and size are set through the parent; that is why the
// title and the play label each get an area object of their own.
Text& AddOutlinedText(World& world, std::string name, SceneObject& parent, std::string text, float fontSize,
                      Color outline) {
  SceneObject& object = world.CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>().Stretch();
  Text& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.bold = true;
  label.wrap = false;
  // The label must not catch presses meant for the button under it.
  label.raycastTarget = false;
  Outline& effect = object.AddComponent<Outline>();
  effect.effectColor = outline;
  effect.effectDistance = Vec2(5.0f, -5.0f);
  return label;
}

void BuildUi(World& world, SceneObject& patient, const Celebration& celebration) {
  // Only the two icons shown: drawing the whole set would cost more than the rest of the scene.
  SpriteLibrary sprites;
  const nlohmann::json icons = Resources::LoadJson("ui/icons");
  // at() throws if an icon is absent from the file, so a wrong name stops the build here.
  for (const char* name : {"Heart", "Play"}) sprites.Build(name, icons.at(name));
  // The sprite library lives only as long as this function; the images hold shared pointers that
  // keep their sprites alive after it.
  const std::shared_ptr<Sprite> rounded = sprites.RoundedRect(56.0f, Vec2(160.0f));

  SceneObject& root = world.CreateObject("DemoCanvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  // Positions and sizes below are in these units: at the reference width the 880-wide title card
  // leaves 100 on either side.
  canvas.referenceResolution = Vec2(1080.0f, 1920.0f);
  canvas.matchWidthOrHeight = 0.5f;

  // The title card at the top: a soft shadow, the card, the heart and the name.
  const Vec2 top(0.5f, 1.0f), panelSize(880.0f, 230.0f);
  // As large as the card but 14 units lower, so just a strip of it shows along the bottom.
  AddImage(world, "TitleShadow", root, top, Vec2(0.5f, 1.0f), Vec2(0.0f, -92.0f), panelSize, rounded,
           Color(0.55f, 0.25f, 0.3f, 0.25f))
      .raycastTarget = false;
  Image& panel =
      AddImage(world, "TitlePanel", root, top, Vec2(0.5f, 1.0f), Vec2(0.0f, -78.0f), panelSize, rounded, Hex(0xFFFFFF));
  AddImage(world, "TitleIcon", panel.gameObject, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(130.0f, 0.0f), Vec2(150.0f),
           sprites.Get("Heart"), Color(1.0f))
      .raycastTarget = false;
  SceneObject& titleArea =
      AddRect(world, "TitleArea", panel.gameObject, Vec2(0.5f), Vec2(0.5f), Vec2(80.0f, 0.0f), Vec2(640.0f, 200.0f))
          .gameObject;
  AddOutlinedText(world, "Title", titleArea, "Orchard ER", 104.0f, Hex(0x9E2A3A)).color = Hex(0xFF5A6E);

  // The play button: a darker lip beneath gives it depth, so it reads as something to press.
  const Vec2 bottom(0.5f, 0.0f), buttonSize(600.0f, 200.0f);
  // Sits 16 units below the button, and that difference is the visible thickness of the lip.
  AddImage(world, "PlayButtonLip", root, bottom, Vec2(0.5f, 0.0f), Vec2(0.0f, 150.0f), buttonSize, rounded,
           Hex(0x2E9E4F))
      .raycastTarget = false;
  Image& buttonImage = AddImage(world, "PlayButton", root, bottom, Vec2(0.5f, 0.0f), Vec2(0.0f, 166.0f), buttonSize,
                                rounded, Hex(0x5BD77A));
  // The button's own image remains a raycast target, while the lip, icon and label are switched
  // off, so a press anywhere on its face lands here.
  Button& button = buttonImage.gameObject.AddComponent<Button>();
  AddImage(world, "PlayIcon", buttonImage.gameObject, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(120.0f, 0.0f), Vec2(120.0f),
           sprites.Get("Play"), Color(1.0f))
      .raycastTarget = false;
  SceneObject& labelArea = AddRect(world, "PlayLabelArea", buttonImage.gameObject, Vec2(0.5f), Vec2(0.5f),
                                   Vec2(50.0f, 0.0f), Vec2(400.0f, 180.0f))
                               .gameObject;
  AddOutlinedText(world, "PlayLabel", labelArea, "PLAY", 100.0f, Hex(0x1F7A3A));

  AudioSource& audio = buttonImage.gameObject.AddComponent<AudioSource>();
  // Synthesised once while the scene is built, so a press only has to play the finished clip.
  audio.clip = SoundSynth::Synthesize(Resources::LoadJson("sounds/examples/pop"), "pop");
  // Captures Refs by value, because `celebration` is a temporary that is gone once Build has
  // finished. Each Ref is tested at the press, so an object destroyed in the meantime is skipped.
  button.onClick.Add([source = Ref<AudioSource>(audio), confetti = Ref<ParticleSystem>(celebration.confetti),
                      juice = Ref<ParticleSystem>(celebration.juice), patient = Ref<SceneObject>(patient)] {
    if (source) source->PlayOneShot(source->clip);
    // These particles come on top of the bursts already scheduled in each loop.
    if (confetti) confetti->Emit(40);
    if (juice) juice->Emit(22);
    if (patient) {
      // Ends a punch still under way before starting the next; otherwise a quick second press
      // would start from a half-swung scale and could leave the patient misshapen.
      KillTweensOf(patient->transform, true);
      DoPunchScale(patient->transform, Vec3(0.14f, -0.1f, 0.14f), 0.45f, 7, 0.6f);
    }
  });
}

}  // namespace

void DemoScene::Build(World& world) {
  BuildCamera(world);
  BuildLight(world);
  BuildRoom(world);
  SceneObject& patient = BuildPatient(world);
  BuildUi(world, patient, BuildParticles(world, patient));
}

}  // namespace content
