#include "content/hospital/HospitalBuilder.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/hospital/HospitalModels.h"
#include "content/meshes/MeshFactory.h"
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
#include "game/hospital/UpgradeBaseComponent.h"
#include "game/hospital/UpgradeController.h"

namespace content {

namespace {

using namespace engine;
using Orvanta::Hospital::UpgradeBaseComponent;
using Orvanta::Hospital::UpgradeController;
using Orvanta::Hospital::UpgradeType;

const Quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
constexpr int HIGHEST_PIECE_ID = 22;  // the price lists end at level 22
constexpr float WALL_THICKNESS = 0.06f;

Color ReadColor(const JsonReader& reader, const std::string& field) {
  if (reader.Has(field) && reader.Json().at(field).is_string()) {
    const std::string text = reader.String(field);
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      reader.Fail(field, "expected a colour \"#rrggbb\"");
    const unsigned long rgb = std::strtoul(text.c_str() + 1, nullptr, 16);
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
  }
  return reader.Color(field);
}

float ReadPositive(const JsonReader& reader, const std::string& field) {
  const float value = reader.Float(field);
  if (!(value > 0.0f)) reader.Fail(field, "expected a number above 0");
  return value;
}

SceneObject& AddObject(World& world, std::string name, SceneObject& parent, Vec3 position = Vec3(0.0f),
                       Quat rotation = IDENTITY) {
  SceneObject& object = world.CreateObject(std::move(name), &parent);
  object.transform.SetLocalPosition(position);
  object.transform.SetLocalRotation(rotation);
  return object;
}

MeshRenderer& AddMesh(World& world, std::string name, SceneObject& parent, Mesh mesh,
                      std::shared_ptr<Material> material, Vec3 position, Quat rotation = IDENTITY) {
  MeshRenderer& renderer = AddObject(world, std::move(name), parent, position, rotation).AddComponent<MeshRenderer>();
  renderer.mesh = std::make_shared<Mesh>(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

std::shared_ptr<Material> Toon(std::string name, float metallic = 0.0f) {
  auto material = std::make_shared<Material>(EShader::Toon, std::move(name));
  material->SetFloat("_Metallic", metallic);
  return material;
}

// Square tiles with a thin grout line, two tiles per side of the texture.
std::shared_ptr<Texture> TileTexture(Color light, Color dark, Color grout) {
  constexpr int SIZE = 64, HALF = SIZE / 2;
  auto texture = std::make_shared<Texture>(SIZE, SIZE);
  texture->name = "HospitalFloorTiles";
  texture->repeat = true;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const bool line = x % HALF < 2 || y % HALF < 2;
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
    const Color c = (x >= 4 && x < 14) ? stripe : ((x == 20 || x == 21) ? Lerp(base, stripe, 0.6f) : base);
    for (int y = 0; y < 4; ++y) texture->SetPixel(x, y, c);
  }
  return texture;
}

void BuildLighting(World& world, const JsonReader& lighting, SceneObject& root) {
  RenderSettings& settings = world.Service<RenderSettings>();
  settings.ambientColor = ReadColor(lighting, "ambient");
  settings.shadowDistance = ReadPositive(lighting, "shadowDistance");
  settings.rimStrength = lighting.Float("rim");

  const Vec3 direction = lighting.Vec3("sunDirection");
  if (glm::length(direction) < 1e-3f) lighting.Fail("sunDirection", "expected a direction");
  SceneObject& sun = AddObject(world, "Sun", root);
  sun.transform.SetForward(glm::normalize(direction));
  Light& light = sun.AddComponent<Light>();
  light.type = ELightType::Directional;
  light.color = ReadColor(lighting, "sunColor");
  light.intensity = lighting.Float("sunIntensity");
  light.castShadows = true;
  light.shadowStrength = lighting.Float("shadowStrength");
}

// A wall along local +x facing local +z, standing on the floor at the origin: wallpaper above,
// a mint wainscot with a white rail below, a skirting at the floor.
void BuildWall(World& world, const JsonReader& wall, SceneObject& room, const std::string& name, float length,
               float height, Vec3 position, float yaw) {
  SceneObject& object = AddObject(world, name, room, position, AngleAxis(yaw, Vec3(0, 1, 0)));
  auto paper = Toon("HospitalWallpaper");
  paper->SetTexture(Material::MAIN_TEX, StripeTexture(ReadColor(wall, "upper"), ReadColor(wall, "stripe")));
  paper->SetTextureScale(Material::MAIN_TEX, Vec2(length / 0.9f, 1.0f));
  AddMesh(world, name + "Paper", object, MeshFactory::Plane(length, height), paper, Vec3(0.0f, height * 0.5f, 0.0f),
          FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1)))
      .castShadows = false;

  const float wainscot = ReadPositive(wall, "wainscotHeight");
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  parts.push_back(MeshFactory::Box(Vec3(length, wainscot, WALL_THICKNESS), 1, ReadColor(wall, "wainscot")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, wainscot * 0.5f, WALL_THICKNESS * 0.5f)));
  parts.push_back(MeshFactory::RoundedBox(Vec3(length, 0.08f, 0.12f), 0.03f, 2, ReadColor(wall, "rail")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, wainscot + 0.02f, 0.07f)));
  parts.push_back(MeshFactory::Box(Vec3(length, 0.14f, 0.1f), 1, ReadColor(wall, "skirting")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.07f, 0.09f)));
  parts.push_back(MeshFactory::RoundedBox(Vec3(length, 0.12f, 0.14f), 0.04f, 2, ReadColor(wall, "rail")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, height - 0.06f, 0.07f)));
  AddMesh(world, name + "Trim", object, MeshFactory::Merge(parts, placements), Toon("HospitalWallTrim", 0.1f),
          Vec3(0.0f))
      .castShadows = false;
}

// A window onto a blue sky with two clouds: white frame, cross bars and a deep sill.
void BuildWindow(World& world, const JsonReader& window, SceneObject& room) {
  const Vec3 at = window.Vec3("position");
  const Vec2 size = window.Vec2("size");
  if (!(size.x > 0.0f && size.y > 0.0f)) window.Fail("size", "expected a width and a height above 0");
  SceneObject& object = AddObject(world, "Window", room, at);

  Mesh sky = MeshFactory::Plane(size.x, size.y, 1, 6);
  const Color top(0.49f, 0.78f, 1.0f, 1.0f), bottom(0.86f, 0.95f, 1.0f, 1.0f);
  for (size_t i = 0; i < sky.positions.size(); ++i)
    sky.colors[i] = Lerp(bottom, top, Clamp01(0.5f - sky.positions[i].z / size.y));  // the plane's -z becomes its top
  AddMesh(world, "WindowSky", object, std::move(sky), std::make_shared<Material>(EShader::Unlit, "HospitalSky"),
          Vec3(0.0f, 0.0f, 0.01f), FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1)))
      .castShadows = false;

  std::vector<Mesh> clouds;
  std::vector<Mat4> cloudPlacements;
  for (const auto& [centre, scale] : {std::pair{Vec2(-0.22f, 0.18f), 1.0f}, std::pair{Vec2(0.3f, -0.12f), 0.75f}}) {
    for (const auto& [offset, radius] : {std::pair{Vec2(-0.1f, 0.0f), 0.09f}, std::pair{Vec2(0.0f, 0.04f), 0.12f},
                                         std::pair{Vec2(0.12f, 0.0f), 0.085f}}) {
      clouds.push_back(MeshFactory::SquashedSphere(Vec3(radius * 1.4f, radius, 0.01f) * scale, 16, 8, Color(1.0f)));
      cloudPlacements.push_back(MeshFactory::Trs(Vec3(size.x * 0.5f * centre.x * 1.6f + offset.x * scale,
                                                      size.y * 0.5f * centre.y * 1.6f + offset.y * scale, 0.02f)));
    }
  }
  AddMesh(world, "WindowClouds", object, MeshFactory::Merge(clouds, cloudPlacements),
          std::make_shared<Material>(EShader::Unlit, "HospitalClouds"), Vec3(0.0f))
      .castShadows = false;

  const Color white(1.0f);
  constexpr float BAR = 0.1f, DEPTH = 0.12f;
  std::vector<Mesh> frame;
  std::vector<Mat4> placements;
  const auto add = [&](Vec3 boxSize, Vec3 position) {
    frame.push_back(MeshFactory::RoundedBox(boxSize, 0.035f, 2, white));
    placements.push_back(MeshFactory::Trs(position));
  };
  add(Vec3(size.x + 2.0f * BAR, BAR, DEPTH), Vec3(0.0f, (size.y + BAR) * 0.5f, DEPTH * 0.5f));
  add(Vec3(size.x + 2.0f * BAR, BAR, DEPTH), Vec3(0.0f, -(size.y + BAR) * 0.5f, DEPTH * 0.5f));
  add(Vec3(BAR, size.y, DEPTH), Vec3(-(size.x + BAR) * 0.5f, 0.0f, DEPTH * 0.5f));
  add(Vec3(BAR, size.y, DEPTH), Vec3((size.x + BAR) * 0.5f, 0.0f, DEPTH * 0.5f));
  add(Vec3(0.05f, size.y, 0.05f), Vec3(0.0f, 0.0f, 0.04f));
  add(Vec3(size.x, 0.05f, 0.05f), Vec3(0.0f, 0.0f, 0.04f));
  add(Vec3(size.x + 0.4f, 0.07f, 0.26f), Vec3(0.0f, -(size.y * 0.5f + BAR + 0.02f), 0.13f));
  AddMesh(world, "WindowFrame", object, MeshFactory::Merge(frame, placements), Toon("HospitalWindowFrame", 0.2f),
          Vec3(0.0f));
}

void BuildRoom(World& world, const JsonReader& room, SceneObject& root) {
  SceneObject& object = AddObject(world, "Room", root);
  const float width = ReadPositive(room, "width"), height = ReadPositive(room, "height");
  const float back = room.Float("back"), front = room.Float("front");
  if (!(front > back)) room.Fail("front", "expected the front of the room beyond its back");
  const float depth = front - back;

  const JsonReader floor = room.Object("floor");
  auto tiles = Toon("HospitalFloor", 0.1f);
  tiles->SetTexture(Material::MAIN_TEX,
                    TileTexture(ReadColor(floor, "light"), ReadColor(floor, "dark"), ReadColor(floor, "grout")));
  const float tile = ReadPositive(floor, "tile");
  tiles->SetTextureScale(Material::MAIN_TEX, Vec2(width / (2.0f * tile), depth / (2.0f * tile)));
  AddMesh(world, "Floor", object, MeshFactory::Plane(width, depth), tiles, Vec3(0.0f, 0.0f, (front + back) * 0.5f))
      .castShadows = false;

  const JsonReader wall = room.Object("wall");
  BuildWall(world, wall, object, "BackWall", width, height, Vec3(0.0f, 0.0f, back), 0.0f);
  BuildWall(world, wall, object, "LeftWall", depth, height, Vec3(width * 0.5f, 0.0f, (front + back) * 0.5f), -90.0f);
  BuildWall(world, wall, object, "RightWall", depth, height, Vec3(-width * 0.5f, 0.0f, (front + back) * 0.5f), 90.0f);
  BuildWindow(world, room.Object("window"), object);

  for (const JsonReader& prop : room.Array("props")) {
    const std::string model = prop.String("model");
    if (!HospitalModels::Has(model)) prop.Fail("model", "no hospital model named " + model);
    SceneObject& place = AddObject(world, prop.String("name"), object, prop.Vec3("position"),
                                   AngleAxis(prop.OptionalFloat("yaw", 0.0f), Vec3(0, 1, 0)));
    HospitalModels::Build(world, model, place);
  }
}

void BuildStation(World& world, const JsonReader& station, SceneObject& root) {
  const Vec2 size = station.Vec2("size");
  if (!(size.x > 0.0f && size.y > 0.0f)) station.Fail("size", "expected a width and a depth above 0");
  SceneObject& object = AddObject(world, "OperatingStation", root, station.Vec3("position"));
  // An oval rug with a white border, softer than a corner-cut mat.
  std::vector<Mesh> mat;
  std::vector<Mat4> placements;
  mat.push_back(MeshFactory::Disc(0.5f, 48, 1, ReadColor(station, "border")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.01f, 0.0f), IDENTITY, Vec3(size.x + 0.24f, 1.0f, size.y + 0.24f)));
  mat.push_back(MeshFactory::Disc(0.5f, 48, 1, ReadColor(station, "color")));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, 0.02f, 0.0f), IDENTITY, Vec3(size.x, 1.0f, size.y)));
  AddMesh(world, "StationMat", object, MeshFactory::Merge(mat, placements), Toon("HospitalStationMat"), Vec3(0.0f))
      .castShadows = false;
  AddObject(world, "PatientSpawnPoint", object, Vec3(0.0f, HospitalModels::TABLE_TOP, 0.0f));
}

// Pastel sparkles drifting up in front of the camera while a bought piece comes in.
void BuildCameraParticles(World& world, SceneObject& camera) {
  SceneObject& object = AddObject(world, "CameraParticles", camera, Vec3(0.0f, -0.4f, 3.0f));
  ParticleSystem& sparkles = object.AddComponent<ParticleSystem>();
  sparkles.loop = true;
  sparkles.duration = 1.0f;
  sparkles.rateOverTime = 36.0f;
  sparkles.shape = EParticleShape::Box;
  sparkles.boxSize = Vec3(2.4f, 0.6f, 0.6f);
  sparkles.lifetime = Vec2(0.9f, 1.5f);
  sparkles.speed = Vec2(0.4f, 1.1f);
  sparkles.size = Vec2(0.05f, 0.11f);
  sparkles.gravity = -0.05f;
  sparkles.endSizeScale = 0.2f;
  sparkles.blend = EParticleBlend::Additive;
  sparkles.startColors = {Color(1.0f, 0.85f, 0.35f, 1.0f), Color(1.0f, 0.6f, 0.75f, 1.0f),
                          Color(0.6f, 0.9f, 1.0f, 1.0f), Color(1.0f)};
  sparkles.colorOverLifetime.keys = {{0.0f, Color(1.0f)}, {0.7f, Color(1.0f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
  object.SetActive(false);
}

struct HospitalCamera {
  CameraBrain& brain;
  SceneObject& particles;
};

// The hospital's own camera and brain, and the virtual camera of its view. The virtual camera
// keeps the default priority: the level's cameras go above it while a level is played.
HospitalCamera BuildCamera(World& world, const JsonReader& camera, SceneObject& root) {
  const Vec3 position = camera.Vec3("position");
  const Vec3 lookAt = camera.Vec3("lookAt");
  if (glm::length(lookAt - position) < 1e-3f) camera.Fail("lookAt", "expected a point away from the camera");
  const float fieldOfView = ReadPositive(camera, "fieldOfView");
  const Quat rotation = LookRotation(lookAt - position);

  SceneObject& view = AddObject(world, "HospitalMainCamera", root, position, rotation);
  VirtualCamera& virtualCamera = view.AddComponent<VirtualCamera>();
  virtualCamera.lens = Lens{fieldOfView, 0.1f, 60.0f};

  SceneObject& object = AddObject(world, "HospitalCamera", root, position, rotation);
  object.tag = "MainCamera";
  Camera& lens = object.AddComponent<Camera>();
  lens.fieldOfView = fieldOfView;
  lens.nearClipPlane = 0.1f;
  lens.farClipPlane = 60.0f;
  lens.clearColor = ReadColor(camera, "clearColor");
  CameraBrain& brain = object.AddComponent<CameraBrain>();
  brain.defaultBlend = camera.Float("blend");
  BuildCameraParticles(world, object);
  return {brain, *object.FindChild("CameraParticles")};
}

void BuildPieces(World& world, const JsonReader& pieces, SceneObject& root) {
  SceneObject& upgrades = AddObject(world, "Upgrades", root);
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture}) {
    const std::string kindName = Orvanta::Hospital::ToString(kind);
    SceneObject& group = AddObject(world, kindName, upgrades);
    std::set<int> ids;
    for (const JsonReader& entry : pieces.Array(kindName)) {
      const int id = entry.Int("id");
      if (id < -1 || id > HIGHEST_PIECE_ID) entry.Fail("id", "expected -1 (unused) or 0 to 22");
      if (!ids.insert(id).second) entry.Fail("id", "a second piece with id " + std::to_string(id));
      const std::string name = kindName + (id == -1 ? std::string("Unused") : std::to_string(id));
      SceneObject& place = AddObject(world, name, group, entry.Vec3("position"),
                                     AngleAxis(entry.OptionalFloat("yaw", 0.0f), Vec3(0, 1, 0)));
      if (!entry.Has("model")) continue;  // a place still waiting for its piece
      const std::string model = entry.String("model");
      if (!HospitalModels::Has(model)) entry.Fail("model", "no hospital model named " + model);
      UpgradeBaseComponent& piece = place.AddComponent<UpgradeBaseComponent>();
      piece.Id = id;
      piece.UpgradeType = kind;
      piece.activeObjects.emplace_back(HospitalModels::Build(world, model, place));
    }
  }
}

struct HospitalInterface {
  Canvas& canvas;
  Button& play;
  Button& settings;
};

template <class T>
T& FindElement(const SceneObject& screen, const JsonReader& layout, const std::string& field) {
  const std::string path = layout.String(field);
  T* found = ScreenBuilder::Find<T>(screen, path);
  if (!found) layout.Fail(field, "no such element in the screen: " + path);
  return *found;
}

HospitalInterface BuildInterface(World& world, const JsonReader& layout, SceneObject& root) {
  const SceneObject& screen = ScreenBuilder::Build(world, layout.String("screen"), &root);
  return {FindElement<Canvas>(screen, layout, "canvas"), FindElement<Button>(screen, layout, "playButton"),
          FindElement<Button>(screen, layout, "settingsButton")};
}

}  // namespace

SceneObject& HospitalBuilder::Build(World& world, SceneObject* parent) {
  const JsonReader descriptor(Resources::LoadJson("Hospital"), FILE);
  return Build(world, descriptor, parent);
}

SceneObject& HospitalBuilder::Build(World& world, const JsonReader& descriptor, SceneObject* parent) {
  SceneObject& root = world.CreateObject("Hospital", parent);
  root.SetActive(false);
  try {
    BuildLighting(world, descriptor.Object("lighting"), root);
    BuildRoom(world, descriptor.Object("room"), root);
    BuildStation(world, descriptor.Object("station"), root);
    const HospitalCamera camera = BuildCamera(world, descriptor.Object("camera"), root);
    BuildPieces(world, descriptor.Object("pieces"), root);
    const HospitalInterface ui = BuildInterface(world, descriptor.Object("interface"), root);

    UpgradeController& controller = root.AddComponent<UpgradeController>();
    controller.cameraBrain = camera.brain;
    controller._cameraParticles = camera.particles;
    controller._upgradeCanvas = ui.canvas;
    controller._loadLevelButton = ui.play;
    controller._settingsButton = ui.settings;
  } catch (...) {
    world.DestroyImmediate(root);
    throw;
  }
  root.SetActive(true);
  return root;
}

}  // namespace content
