/*
 * Shapes a dish and a mat out of MeshFactory primitives and assembles them into a tray with a
 * collider and drop points. SlotPosition is shared by the mat's wells and the slot objects, so the
 * two stay lined up. The meshes are built around the tray's own origin with the underside at y =
 * 0, and the root is then placed in the world.
 */
#include "content/level/WasteTrayBuilder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/level/WasteTray.h"
#include "game/vocabulary/Constants.h"

namespace content {

namespace {

using namespace engine;

// These sizes depend on each other: a well reaches 0.07 from its slot, so the outermost one ends
// at x = 0.325, inside the mat's half width of 0.37. Check that again when changing a pitch, a
// wall or the tray's size.
constexpr float WIDTH = WasteTrayBuilder::WIDTH;
constexpr float DEPTH = WasteTrayBuilder::DEPTH;
constexpr float FLOOR = 0.03f;  // thickness of the steel floor
constexpr float WALL_HEIGHT = 0.09f;
constexpr float WALL = 0.03f;
constexpr float CORNER = 0.014f;  // radius of the rounded corners
constexpr float SLOT_PITCH_X = 0.17f;
constexpr float SLOT_PITCH_Z = 0.19f;

const Color STEEL(0.76f, 0.82f, 0.88f, 1.0f);
const Color STEEL_SHADE(0.62f, 0.69f, 0.76f, 1.0f);
const Color MAT_MINT(0.56f, 0.9f, 0.8f, 1.0f);
const Color WELL_MINT(0.38f, 0.78f, 0.7f, 1.0f);
const Color WELL_RING(0.95f, 1.0f, 0.98f, 1.0f);

void AddMesh(const std::string& name, SceneObject& parent, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material) {
  SceneObject& object = SceneParts::Child(parent, name);
  // The layer is set on each object separately, here and in Build, so a new child needs it as
  // well.
  object.layer = Orvanta::Constants::WASTETRAY_LAYER;
  SceneParts::AddMesh(object, std::move(mesh), std::move(material), true);
}

// A closed loop round a rounded rectangle in the xz plane at height y.
std::vector<Vec3> RoundedLoop(float width, float depth, float radius, float y, int cornerSteps) {
  std::vector<Vec3> loop;
  // Centres of the corner arcs, which needs a radius no larger than half the shorter side.
  const float hx = width * 0.5f - radius, hz = depth * 0.5f - radius;
  const Vec2 centres[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= cornerSteps; ++step) {
      // Each corner sweeps its own quarter turn, corner 1 from 90 to 180 degrees, and the straight
      // sides are simply the gaps between arcs.
      const float angle = glm::radians(90.0f * (static_cast<float>(corner) + static_cast<float>(step) / cornerSteps));
      loop.emplace_back(centres[corner].x + radius * std::cos(angle), y, centres[corner].y + radius * std::sin(angle));
    }
  // The first point is repeated to close the ring. Tube drops only neighbouring repeats, so this
  // one survives.
  loop.push_back(loop.front());
  return loop;
}

Mesh SteelDish() {
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  parts.push_back(MeshFactory::RoundedBox(Vec3(WIDTH, FLOOR, DEPTH), CORNER, 4, STEEL_SHADE));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, FLOOR * 0.5f, 0.0f)));
  // Four walls meeting at rounded corners.
  const float wallY = FLOOR + WALL_HEIGHT * 0.5f - 0.01f;
  // The walls reach from y = 0.02 to 0.11: they sink 0.01 into the floor, which leaves no gap
  // along the bottom edge.
  for (const float side : {-1.0f, 1.0f}) {
    parts.push_back(MeshFactory::RoundedBox(Vec3(WIDTH, WALL_HEIGHT, WALL), WALL * 0.45f, 3, STEEL));
    placements.push_back(MeshFactory::Trs(Vec3(0.0f, wallY, side * (DEPTH - WALL) * 0.5f)));
    parts.push_back(MeshFactory::RoundedBox(Vec3(WALL, WALL_HEIGHT, DEPTH), WALL * 0.45f, 3, STEEL));
    placements.push_back(MeshFactory::Trs(Vec3(side * (WIDTH - WALL) * 0.5f, wallY, 0.0f)));
  }
  // The rolled rim round the top.
  const std::vector<Vec3> rim = RoundedLoop(WIDTH + 0.01f, DEPTH + 0.01f, CORNER, FLOOR + WALL_HEIGHT - 0.005f, 6);
  // The rim's centre line is at y = 0.115 with radius 0.02, so it swallows the wall tops at 0.11.
  // It needs no caps because the path ends where it began.
  parts.push_back(MeshFactory::Tube(rim, 0.02f, 10, STEEL, false));
  placements.push_back(Mat4(1.0f));
  // Little loop handles on the short ends.
  for (const float side : {-1.0f, 1.0f}) {
    parts.push_back(MeshFactory::Torus(0.05f, 0.013f, 20, 8, STEEL));
    // The ring lies flat and is stretched along z. Its inner side reaches back to x = 0.372, so it
    // runs into the rim and looks attached.
    placements.push_back(MeshFactory::Trs(Vec3(side * (WIDTH * 0.5f + 0.035f), FLOOR + WALL_HEIGHT - 0.01f, 0.0f),
                                          Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.4f)));
  }
  return MeshFactory::Merge(parts, placements);
}

Vec3 SlotPosition(int column, int row) {
  // Centred on the tray: columns 0 to 3 land at x = -0.255, -0.085, 0.085 and 0.255, rows 0 and 1
  // at z = -0.095 and 0.095.
  const float x = (static_cast<float>(column) - (WasteTrayBuilder::COLUMNS - 1) * 0.5f) * SLOT_PITCH_X;
  const float z = (static_cast<float>(row) - (WasteTrayBuilder::ROWS - 1) * 0.5f) * SLOT_PITCH_Z;
  return Vec3(x, FLOOR + 0.02f, z);
}

// The mat with one well under each slot.
Mesh MatWithWells() {
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  parts.push_back(MeshFactory::RoundedBox(Vec3(WIDTH - 2.0f * WALL, 0.012f, DEPTH - 2.0f * WALL), 0.005f, 2, MAT_MINT));
  placements.push_back(MeshFactory::Trs(Vec3(0.0f, FLOOR + 0.006f, 0.0f)));
  for (int row = 0; row < WasteTrayBuilder::ROWS; ++row)
    for (int column = 0; column < WasteTrayBuilder::COLUMNS; ++column) {
      const Vec3 at = SlotPosition(column, row);
      parts.push_back(MeshFactory::Torus(0.062f, 0.008f, 24, 6, WELL_RING));
      placements.push_back(MeshFactory::Trs(Vec3(at.x, FLOOR + 0.013f, at.z)));
      parts.push_back(MeshFactory::Disc(0.06f, 24, 1, WELL_MINT));
      // The disc floats 0.0005 above the mat's top at 0.042 so the two surfaces don't flicker
      // through each other. Its edge at 0.06 is hidden under the ring, whose inside starts at
      // 0.054.
      placements.push_back(MeshFactory::Trs(Vec3(at.x, FLOOR + 0.0125f, at.z)));
    }
  return MeshFactory::Merge(parts, placements);
}

}  // namespace

SceneObject& WasteTrayBuilder::Build(World& world) {
  SceneObject& root = world.CreateObject("WasteTray");
  root.layer = Orvanta::Constants::WASTETRAY_LAYER;
  root.transform.SetPosition(Orvanta::WasteTray::START_POSITION);

  // Every tray looks the same: the meshes are shaped once and shared.
  static const auto dish = std::make_shared<Mesh>(SteelDish());
  // Changing this mesh through one tray would change it for the others too.
  static const auto mat = std::make_shared<Mesh>(MatWithWells());
  AddMesh("Dish", root, dish, SceneParts::Toon("WasteTraySteel", 0.85f));
  AddMesh("Mat", root, mat, SceneParts::Toon("WasteTrayMat", 0.1f));

  // The tweezers aim at the tray through this box.
  BoxCollider& collider = root.AddComponent<BoxCollider>();
  // The box stands on y = 0 and is 0.12 high; the rim's upper part and the handles stick out of
  // it.
  collider.SetSize(Vec3(WIDTH, FLOOR + WALL_HEIGHT, DEPTH));
  collider.SetCenter(Vec3(0.0f, (FLOOR + WALL_HEIGHT) * 0.5f, 0.0f));

  Orvanta::WasteTray& tray = root.AddComponent<Orvanta::WasteTray>();
  // The front row, nearest the patient, fills first.
  for (int row = 0; row < ROWS; ++row)
    for (int column = 0; column < COLUMNS; ++column) {
      // The name takes the number of points so far, so names and dropPoints indices agree: Slot4
      // is row 1, column 0.
      SceneObject& slot = world.CreateObject("Slot" + std::to_string(tray.dropPoints.size()), &root);
      slot.layer = Orvanta::Constants::WASTETRAY_LAYER;
      slot.transform.SetLocalPosition(SlotPosition(column, row));
      tray.dropPoints.emplace_back(slot.transform);
    }
  return root;
}

void WasteTrayBuilder::Register(World& world) {
  world.RegisterPrefab(PREFAB, [](World& w) -> SceneObject& { return Build(w); });
}

}  // namespace content
