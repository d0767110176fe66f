/*
 * Turns the hospital's JSON descriptor into a scene: lighting, a three-walled room with props, the
 * operating station, the camera, the upgradable pieces and the interface. The sections are built
 * one after another under a single root, and an UpgradeController on that root finally receives
 * the camera's and the interface's parts. The camera comes before the pieces because they are
 * given its position. The root stays inactive until everything is wired, and a failure in any
 * section destroys it and passes the exception on.
 */
#include "content/hospital/HospitalBuilder.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/hospital/HospitalModels.h"
#include "content/hospital/PieceBuilder.h"
#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/screens/ScreenBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/hospital/HospitalCameraController.h"
#include "game/hospital/UpgradeBaseComponent.h"
#include "game/hospital/UpgradeController.h"
#include "game/hospital/ui/NotEnoughCoinPanel.h"
#include "game/hospital/ui/UpgradeButton.h"

namespace content {

namespace {

using namespace engine;
using Orvanta::Hospital::UpgradeBaseComponent;
using Orvanta::Hospital::UpgradeController;
using Orvanta::Hospital::UpgradeType;

// The quaternion's w comes first, so this is no rotation.
const Quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float WALL_THICKNESS = 0.06f;

// Each mesh gets a child object of its own. The renderer is returned so that a caller can switch
// off its shadow in the same statement.
MeshRenderer& AddMesh(std::string name, SceneObject& parent, Mesh mesh, std::shared_ptr<Material> material,
                      Vec3 position, Quat rotation = IDENTITY) {
  return SceneParts::AddMesh(SceneParts::Child(parent, std::move(name), position, rotation), std::move(mesh),
                             std::move(material), true);
}

// Square tiles with a thin grout line, two tiles per side of the texture.
std::shared_ptr<Texture> TileTexture(Color light, Color dark, Color grout) {
  constexpr int SIZE = 64, HALF = SIZE / 2;
  auto texture = std::make_shared<Texture>(SIZE, SIZE);
  texture->name = "HospitalFloorTiles";
  texture->repeat = true;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      // Only the first two texels of each tile are grout, for example x 0, 1, 32 and 33. The far
      // edge needs none, since the next tile or the next repeat begins with its own line.
      const bool line = x % HALF < 2 || y % HALF < 2;
      // Texel (40, 10) lies in tile (1, 0), whose sum is odd, so it is dark; (40, 40) lies in tile
      // (1, 1) and is light.
      const bool odd = ((x / HALF) + (y / HALF)) % 2 == 1;
      texture->SetPixel(x, y, line ? grout : (odd ? dark : light));
    }
  return texture;
}

// Soft vertical stripes of wallpaper: one wide band and one narrow band per repeat.
std::shared_ptr<Texture> StripeTexture(Color base, Color stripe) {
  constexpr int SIZE = 32;
  auto texture = std::make_shared<Texture>(SIZE, 4);
  texture->name = "HospitalWallpaper";
  texture->repeat = true;
  for (int x = 0; x < SIZE; ++x) {
    // Of the 32 columns, 4 to 13 form the wide band, and 20 and 21 the narrow one at 60 percent of
    // the stripe's colour. No column varies along y, so four rows are enough.
    const Color c = (x >= 4 && x < 14) ? stripe : ((x == 20 || x == 21) ? Lerp(base, stripe, 0.6f) : base);
    for (int y = 0; y < 4; ++y) texture->SetPixel(x, y, c);
  }
  return texture;
}

void BuildLighting(World& world, const JsonReader& lighting, SceneObject& root) {
  // These settings belong to the world and not to the root, so destroying a half-built hospital
  // does not put the old values back.
  RenderSettings& settings = world.Service<RenderSettings>();
  settings.ambientColor = lighting.Color("ambient");
  settings.shadowDistance = lighting.Positive("shadowDistance");
  settings.rimStrength = lighting.Float("rim");

  const Vec3 direction = lighting.Vec3("sunDirection");
  // A vector of almost no length cannot be normalized to a usable direction. As in the other
  // checks here, the code below relies on Fail not returning.
  if (glm::length(direction) < 1e-3f) lighting.Fail("sunDirection", "expected a direction");
  SceneObject& sun = SceneParts::Child(root, "Sun");
  sun.transform.SetForward(glm::normalize(direction));
  Light& light = sun.AddComponent<Light>();
  light.type = ELightType::Directional;
  light.color = lighting.Color("sunColor");
  light.intensity = lighting.Float("sunIntensity");
  light.castShadows = true;
  light.shadowStrength = lighting.Float("shadowStrength");
}

// A wall along local +x facing local +z, standing on the floor at the origin: wallpaper above,
// a mint wainscot with a white rail below, a skirting at the floor.
void BuildWall(const JsonReader& wall, SceneObject& room, const std::string& name, float length, float height,
               Vec3 position, float yaw) {
  // The yaw turns the wall about the middle of its foot, so the position is that of its centre
  // line on the floor.
  SceneObject& object = SceneParts::Child(room, name, position, AngleAxis(yaw, Vec3(0, 1, 0)));
  auto paper = SceneParts::Toon("HospitalWallpaper", 0.0f);
  paper->SetTexture(Material::MAIN_TEX, StripeTexture(wall.Color("upper"), wall.Color("stripe")));
  // The stripes repeat every 0.9 units whatever the wall's length: a wall of 4.5 gets five
  // repeats. Because the scale depends on the length, each wall has a material of its own.
  paper->SetTextureScale(Material::MAIN_TEX, Vec2(length / 0.9f, 1.0f));
  // The plane is made lying flat and facing up. Turning +y to +z stands it upright, and half the
  // height lifts its lower edge to the floor.
  AddMesh(name + "Paper", object, MeshFactory::Plane(length, height), paper, Vec3(0.0f, height * 0.5f, 0.0f),
          FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1)))
      .castShadows = false;

  const float wainscot = wall.Positive("wainscotHeight");
  // The trim is merged into one mesh with a single renderer. Parts and placements are matched by
  // index, so each part needs its placement pushed in the same order.
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  parts.push_back(MeshFactory::Box(Vec3(length, wainscot, WALL_THICKNESS), 1, wall.Color("wainscot")));
  // Moving the board out by half its thickness lays its back on the wall's plane.
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, wainscot * 0.5f, WALL_THICKNESS * 0.5f)));
  parts.push_back(MeshFactory::RoundedBox(Vec3(length, 0.08f, 0.12f), 0.03f, 2, wall.Color("rail")));
  // The rail covers the wainscot's upper edge, reaching from 0.02 below it to 0.06 above.
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, wainscot + 0.02f, 0.07f)));
  parts.push_back(MeshFactory::Box(Vec3(length, 0.14f, 0.1f), 1, wall.Color("skirting")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.07f, 0.09f)));
  parts.push_back(MeshFactory::RoundedBox(Vec3(length, 0.12f, 0.14f), 0.04f, 2, wall.Color("rail")));
  // The same rail colour finishes the wall at the top: 0.12 tall and centred 0.06 below the
  // height, it ends level with the wallpaper.
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, height - 0.06f, 0.07f)));
  AddMesh(name + "Trim", object, MeshFactory::Merge(parts, placements), SceneParts::Toon("HospitalWallTrim", 0.1f),
          Vec3(0.0f))
      .castShadows = false;
}

// A window onto a blue sky with two clouds: white frame, cross bars and a deep sill.
void BuildWindow(const JsonReader& window, SceneObject& room) {
  const Vec3 at = window.Vec3("position");
  const Vec2 size = window.Vec2("size");
  // Written as a negation so that a value that is not a number fails too.
  if (!(size.x > 0.0f && size.y > 0.0f)) window.Fail("size", "expected a width and a height above 0");
  // The window gets no rotation, so it faces +z like the back wall.
  SceneObject& object = SceneParts::Child(room, "Window", at);

  Mesh sky = MeshFactory::Plane(size.x, size.y, 1, 6);
  const Color top(0.49f, 0.78f, 1.0f, 1.0f), bottom(0.86f, 0.95f, 1.0f, 1.0f);
  // The blend runs along z, before the plane is stood up. With a height of 2, z -1 gives 1 and the
  // top colour, z 0 gives an even mix, and z 1 gives 0 and the bottom colour.
  for (size_t i = 0; i < sky.positions.size(); ++i)
    sky.colors[i] = Lerp(bottom, top, Clamp01(0.5f - sky.positions[i].z / size.y));  // the plane's -z becomes its top
  AddMesh("WindowSky", object, std::move(sky), SceneParts::Unlit("HospitalSky"), Vec3(0.0f, 0.0f, 0.01f),
          FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1)))
      .castShadows = false;

  std::vector<Mesh> clouds;
  std::vector<Mat4> cloudPlacements;
  // Each cloud is three overlapping flat balls. The centre scales with the window while the
  // offsets and radii do not: 0.3 becomes 0.3 * 1.6 * 0.5 = 0.24 of the width, so a larger window
  // spreads the clouds without enlarging them.
  for (const auto& [centre, scale] : {std::pair{Vec2(-0.22f, 0.18f), 1.0f}, std::pair{Vec2(0.3f, -0.12f), 0.75f}}) {
    for (const auto& [offset, radius] : {std::pair{Vec2(-0.1f, 0.0f), 0.09f}, std::pair{Vec2(0.0f, 0.04f), 0.12f},
                                         std::pair{Vec2(0.12f, 0.0f), 0.085f}}) {
      clouds.push_back(MeshFactory::SquashedSphere(Vec3(radius * 1.4f, radius, 0.01f) * scale, 16, 8, Color(1.0f)));
      // The depth of 0.02 keeps the clouds in front of the sky, which is at 0.01.
      cloudPlacements.push_back(MeshFactory::Trs(Vec3(size.x * 0.5f * centre.x * 1.6f + offset.x * scale,
                                                      size.y * 0.5f * centre.y * 1.6f + offset.y * scale, 0.02f)));
    }
  }
  AddMesh("WindowClouds", object, MeshFactory::Merge(clouds, cloudPlacements), SceneParts::Unlit("HospitalClouds"),
          Vec3(0.0f))
      .castShadows = false;

  const Color white(1.0f);
  constexpr float BAR = 0.1f, DEPTH = 0.12f;
  std::vector<Mesh> frame;
  std::vector<Mat4> placements;
  // Adds a bar and its placement together, which keeps the two lists in step for the merge.
  const auto add = [&](Vec3 boxSize, Vec3 position) {
    frame.push_back(MeshFactory::RoundedBox(boxSize, 0.035f, 2, white));
    placements.push_back(MeshFactory::Trs(position));
  };
  // The upper and lower bars are longer by two bar widths and so fill the corners, while the side
  // bars only span the pane. With a height of 2 the bar's centre is at 1.05, so its inner edge
  // meets the pane at 1.0.
  add(Vec3(size.x + 2.0f * BAR, BAR, DEPTH), Vec3(0.0f, (size.y + BAR) * 0.5f, DEPTH * 0.5f));
  add(Vec3(size.x + 2.0f * BAR, BAR, DEPTH), Vec3(0.0f, -(size.y + BAR) * 0.5f, DEPTH * 0.5f));
  add(Vec3(BAR, size.y, DEPTH), Vec3(-(size.x + BAR) * 0.5f, 0.0f, DEPTH * 0.5f));
  add(Vec3(BAR, size.y, DEPTH), Vec3((size.x + BAR) * 0.5f, 0.0f, DEPTH * 0.5f));
  add(Vec3(0.05f, size.y, 0.05f), Vec3(0.0f, 0.0f, 0.04f));
  add(Vec3(size.x, 0.05f, 0.05f), Vec3(0.0f, 0.0f, 0.04f));
  // The sill overlaps the lower bar by 0.015, so no slit shows, and runs from the wall out to
  // 0.26, deeper than the frame.
  add(Vec3(size.x + 0.4f, 0.07f, 0.26f), Vec3(0.0f, -(size.y * 0.5f + BAR + 0.02f), 0.13f));
  AddMesh("WindowFrame", object, MeshFactory::Merge(frame, placements), SceneParts::Toon("HospitalWindowFrame", 0.2f),
          Vec3(0.0f));
}

void BuildRoom(const JsonReader& room, SceneObject& root) {
  SceneObject& object = SceneParts::Child(root, "Room");
  const float width = room.Positive("width"), height = room.Positive("height");
  const float back = room.Float("back"), front = room.Float("front");
  // The room extends along +z from back to front. Without this check the depth could be zero or
  // negative, and it sizes both the floor and the side walls.
  if (!(front > back)) room.Fail("front", "expected the front of the room beyond its back");
  const float depth = front - back;

  const JsonReader floor = room.Object("floor");
  auto tiles = SceneParts::Toon("HospitalFloor", 0.1f);
  tiles->SetTexture(Material::MAIN_TEX, TileTexture(floor.Color("light"), floor.Color("dark"), floor.Color("grout")));
  const float tile = floor.Positive("tile");
  // One repeat of the texture holds two tiles per side, hence the factor 2: a width of 8 with
  // tiles of 0.5 needs 8 repeats for 16 tiles.
  tiles->SetTextureScale(Material::MAIN_TEX, Vec2(width / (2.0f * tile), depth / (2.0f * tile)));
  AddMesh("Floor", object, MeshFactory::Plane(width, depth), tiles, Vec3(0.0f, 0.0f, (front + back) * 0.5f))
      .castShadows = false;

  const JsonReader wall = room.Object("wall");
  BuildWall(wall, object, "BackWall", width, height, Vec3(0.0f, 0.0f, back), 0.0f);
  // The yaw turns each wall's front, local +z, into the room: -90 degrees makes it -x for the wall
  // at +x, and 90 degrees makes it +x for the opposite one. The front of the room stays open for
  // the view.
  BuildWall(wall, object, "LeftWall", depth, height, Vec3(width * 0.5f, 0.0f, (front + back) * 0.5f), -90.0f);
  BuildWall(wall, object, "RightWall", depth, height, Vec3(-width * 0.5f, 0.0f, (front + back) * 0.5f), 90.0f);
  BuildWindow(room.Object("window"), object);

  for (const JsonReader& prop : room.Array("props")) {
    const std::string model = prop.String("model");
    // Checked before the prop's object is made, so the error points at the descriptor entry that
    // names the unknown model.
    if (!HospitalModels::Has(model)) prop.Fail("model", "no hospital model named " + model);
    SceneObject& place = SceneParts::Child(object, prop.String("name"), prop.Vec3("position"),
                                           AngleAxis(prop.OptionalFloat("yaw", 0.0f), Vec3(0, 1, 0)));
    // The model is built below the placed object and takes its position and yaw from there.
    HospitalModels::Build(model, place);
  }
}

void BuildStation(const JsonReader& station, SceneObject& root) {
  const Vec2 size = station.Vec2("size");
  if (!(size.x > 0.0f && size.y > 0.0f)) station.Fail("size", "expected a width and a depth above 0");
  SceneObject& object = SceneParts::Child(root, "OperatingStation", station.Vec3("position"));
  // An oval rug with a white border, softer than a corner-cut mat.
  std::vector<Mesh> mat;
  std::vector<Mat4> placements;
  // A disc of radius 0.5 is 1 across, so scaling it by the size gives the rug's full width and
  // depth. The border disc is 0.24 larger, which shows as a rim of 0.12 all round.
  mat.push_back(MeshFactory::Disc(0.5f, 48, 1, station.Color("border")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.01f, 0.0f), IDENTITY, Vec3(size.x + 0.24f, 1.0f, size.y + 0.24f)));
  mat.push_back(MeshFactory::Disc(0.5f, 48, 1, station.Color("color")));
  // The coloured disc lies 0.01 above the border disc, and that one 0.01 above the station's
  // origin, so the layers do not flicker against each other.
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.02f, 0.0f), IDENTITY, Vec3(size.x, 1.0f, size.y)));
  AddMesh("StationMat", object, MeshFactory::Merge(mat, placements), SceneParts::Toon("HospitalStationMat", 0.0f),
          Vec3(0.0f))
      .castShadows = false;
  // An empty marker without a mesh, raised to the height of the table's top.
  SceneParts::Child(object, "PatientSpawnPoint", Vec3(0.0f, HospitalModels::TABLE_TOP, 0.0f));
}

// Pastel sparkles drifting up in front of the camera while a bought piece comes in.
void BuildCameraParticles(SceneObject& camera) {
  // As a child of the camera the emitter moves and turns with the view, staying 3 units ahead and
  // slightly below its centre.
  SceneObject& object = SceneParts::Child(camera, "CameraParticles", Vec3(0.0f, -0.4f, 3.0f));
  SceneParts::Sparkles(object,
                       {.rate = 36.0f,
                        .box = Vec3(2.4f, 0.6f, 0.6f),
                        .lifetime = Vec2(0.9f, 1.5f),
                        .speed = Vec2(0.4f, 1.1f),
                        .size = Vec2(0.05f, 0.11f),
                        .colors = {Color(1.0f, 0.85f, 0.35f, 1.0f), Color(1.0f, 0.6f, 0.75f, 1.0f),
                                   Color(0.6f, 0.9f, 1.0f, 1.0f), Color(1.0f)},
                        .fade = {{{0.0f, Color(1.0f)}, {0.7f, Color(1.0f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}}}});
  // Starts switched off; the object is handed to the UpgradeController at the end of the build.
  object.SetActive(false);
}

// Carries what later steps need from the camera. The references point into the hospital's scene
// and are valid only while that exists.
struct HospitalCamera {
  CameraBrain& brain;
  SceneObject& particles;
  Vec3 position;
};

// The finger's turn of the view and its idle sweep, on the hospital view's virtual camera.
void AddCameraControl(const JsonReader& sweep, VirtualCamera& view, CameraBrain& brain) {
  auto& control = view.gameObject.AddComponent<Orvanta::Hospital::HospitalCameraController>();
  control._mainVirtualCamera = view;
  control._cameraBrain = brain;
  control._speed = sweep.Float("speed");
  control._minLimit = sweep.Float("minYaw");
  control._maxLimit = sweep.Float("maxYaw");
  // Equal limits are refused as well, since they would leave no range to sweep. The component is
  // already attached by then, but the failure tears down the whole root.
  if (!(control._minLimit < control._maxLimit)) sweep.Fail("maxYaw", "expected a yaw above minYaw");
}

constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;

// The hospital's own camera and brain, and the virtual camera of its view. The virtual camera
// keeps the default priority: the level's cameras go above it while a level is played.

HospitalCamera BuildCamera(const JsonReader& camera, SceneObject& root) {
  const Vec3 position = camera.Vec3("position");
  const Vec3 lookAt = camera.Vec3("lookAt");
  // Without a distance between the two points there is no direction to turn the camera to.
  if (glm::length(lookAt - position) < 1e-3f) camera.Fail("lookAt", "expected a point away from the camera");
  const float fieldOfView = camera.Positive("fieldOfView");
  const Quat rotation = LookRotation(lookAt - position);

  // The virtual camera and the real one start with the same position and rotation, so their views
  // agree from the outset.
  SceneObject& view = SceneParts::Child(root, "HospitalMainCamera", position, rotation);
  VirtualCamera& virtualCamera = view.AddComponent<VirtualCamera>();
  // The near and far planes are repeated on the real camera below; change both places together.
  virtualCamera.lens = Lens{fieldOfView, 0.1f, 60.0f};

  SceneObject& object = SceneParts::Child(root, "HospitalCamera", position, rotation);
  object.tag = "MainCamera";
  Camera& lens = object.AddComponent<Camera>();
  lens.fieldOfView = fieldOfView;
  lens.fitAspect = PORTRAIT_ASPECT;  // a tall phone still sees the room from wall to wall
  lens.nearClipPlane = 0.1f;
  lens.farClipPlane = 60.0f;
  lens.clearColor = camera.Color("clearColor");
  CameraBrain& brain = object.AddComponent<CameraBrain>();
  brain.defaultBlend = camera.Float("blend");
  BuildCameraParticles(object);
  AddCameraControl(camera.Object("sweep"), virtualCamera, brain);
  // The lookup is dereferenced unchecked, which holds because BuildCameraParticles has just added
  // a child of exactly this name.
  return {brain, *object.FindChild("CameraParticles"), position};
}

struct HospitalInterface {
  Canvas& canvas;
  Button& play;
  Button& settings;
};

// Reads an element's path from the layout's field and finds it in the built screen. A missing
// element fails with both the field and the path, so callers get a reference and need no null
// check.
template <class T>
T& FindElement(const SceneObject& screen, const JsonReader& layout, const std::string& field) {
  const std::string path = layout.String(field);
  T* found = ScreenBuilder::Find<T>(screen, path);
  if (!found) layout.Fail(field, "no such element in the screen: " + path);
  return *found;
}

// The button's body in one colour: the sprite it was built with, tinted.
std::shared_ptr<Sprite> Tinted(const Sprite& body, Color color) {
  // Copying the sprite still shares its texture, so the texture is copied too. Otherwise the tint
  // would also change the original and everything else that draws it.
  auto sprite = std::make_shared<Sprite>(body);
  auto texture = std::make_shared<Texture>(*body.texture);
  for (int y = 0; y < texture->height; ++y)
    for (int x = 0; x < texture->width; ++x) texture->SetPixel(x, y, texture->GetPixel(x, y) * color);
  texture->MarkChanged();
  sprite->texture = texture;
  return sprite;
}

// The upgrade button of each kind: its texts, its coin and free panels, its hint and its two looks.
void AddUpgradeButtons(const JsonReader& layout, const SceneObject& screen) {
  const JsonReader buttons = layout.Object("upgradeButtons");
  const Color active = buttons.Color("activeColor"), disabled = buttons.Color("disabledColor");
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture}) {
    // The kind's text form is also the field's name in the descriptor, so the two must match.
    const std::string field = Orvanta::Hospital::ToString(kind);
    Button& button = FindElement<Button>(screen, buttons, field);
    // Finds a named object at any depth below this button, and reports a missing one against the
    // button's own field.
    const auto part = [&](const std::string& name) -> SceneObject& {
      SceneObject* found = button.gameObject.FindDeep(name);
      if (!found) buttons.Fail(field, "the button has no " + name);
      return *found;
    };
    auto& upgrade = button.gameObject.AddComponent<Orvanta::Hospital::UI::UpgradeButton>();
    upgrade._upgradeType = kind;
    upgrade._levelText = part("_levelText").GetComponent<Text>();
    upgrade._priceText = part("_priceText").GetComponent<Text>();
    upgrade._coinPanel = part("_coinPanel");
    upgrade._freePanel = part("_freePanel");
    upgrade._upgradeTutorial = part("_upgradeTutorial");
    Image* body = button.gameObject.GetComponent<Image>();
    // Both looks derive from the button's own picture. A button without a textured image keeps its
    // colour, and its two sprites stay unset.
    if (body && body->sprite && body->sprite->texture) {
      upgrade._activeSprite = Tinted(*body->sprite, active);
      upgrade._disableSprite = Tinted(*body->sprite, disabled);
      // The colour is now part of the sprites, so the image goes back to white; its old colour
      // would tint them a second time.
      body->color = Color(1.0f);
    }
  }
  FindElement<RectTransform>(screen, layout, "notice")
      .gameObject.AddComponent<Orvanta::Hospital::UI::NotEnoughCoinPanel>();
}

HospitalInterface BuildInterface(World& world, const JsonReader& layout, SceneObject& root) {
  // The screen hangs below the root and is destroyed with it. It has to exist before any of the
  // lookups by path.
  const SceneObject& screen = ScreenBuilder::Build(world, layout.String("screen"), &root);
  AddUpgradeButtons(layout, screen);
  return {FindElement<Canvas>(screen, layout, "canvas"), FindElement<Button>(screen, layout, "playButton"),
          FindElement<Button>(screen, layout, "settingsButton")};
}

}  // namespace

SceneObject& HospitalBuilder::Build(World& world, SceneObject* parent) {
  return Build(world, Resources::Read("Hospital"), parent);
}

SceneObject& HospitalBuilder::Build(World& world, const JsonReader& descriptor, SceneObject* parent) {
  SceneObject& root = world.CreateObject("Hospital", parent);
  root.SetActive(false);
  try {
    BuildLighting(world, descriptor.Object("lighting"), root);
    BuildRoom(descriptor.Object("room"), root);
    BuildStation(descriptor.Object("station"), root);
    // Kept until the end of the block, since both the pieces and the controller take values from
    // it.
    const HospitalCamera camera = BuildCamera(descriptor.Object("camera"), root);
    PieceBuilder::Build(descriptor.Object("pieces"), root, camera.position);
    const HospitalInterface ui = BuildInterface(world, descriptor.Object("interface"), root);

    UpgradeController& controller = root.AddComponent<UpgradeController>();
    controller.cameraBrain = camera.brain;
    controller._cameraParticles = camera.particles;
    controller._upgradeCanvas = ui.canvas;
    controller._loadLevelButton = ui.play;
    controller._settingsButton = ui.settings;
  } catch (...) {
    // Removes whatever the finished sections have added under the root, so the caller sees either
    // a complete hospital or an exception.
    world.DestroyImmediate(root);
    throw;
  }
  root.SetActive(true);
  return root;
}

}  // namespace content
