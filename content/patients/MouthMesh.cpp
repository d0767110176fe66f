#include "content/patients/MouthMesh.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

constexpr int COLUMNS = 40, ROWS = 6;  // the opening
constexpr int INSIDE_COLUMNS = 24, TONGUE_ROWS = 4, TEETH_ROWS = 2;
constexpr float MOUTH_HEIGHT = 0.004f, INSIDE_HEIGHT = 0.007f;  // above the skin, world units

// One outline of the opening over x from -1 to 1 (corner to corner): its top and bottom edges, in
// units of half the mouth's width, and how much tongue and teeth show.
struct Outline {
  float halfWidth;
  std::function<float(float)> top;
  std::function<float(float)> bottom;
  float tongue;  // part of the opening's height
  float teeth;
};

float Round(float x) { return std::sqrt(std::max(0.0f, 1.0f - x * x)); }

// The closed smile first, then the shapes in MouthMesh::SHAPE_NAMES order.
const std::vector<Outline>& Outlines() {
  static const std::vector<Outline> outlines = {
      {0.6f, [](float x) { return 0.16f * x * x - 0.05f + 0.035f * (0.25f + 0.75f * Round(x)); },
       [](float x) { return 0.16f * x * x - 0.05f - 0.035f * (0.25f + 0.75f * Round(x)); }, 0.0f, 0.0f},
      // Sad: a frown, a little open.
      {0.55f, [](float x) { return -0.3f * x * x + 0.1f + 0.16f * Round(x) + 0.03f; },
       [](float x) { return -0.3f * x * x + 0.1f - 0.1f * Round(x) - 0.03f; }, 0.35f, 0.0f},
      // Happy: a wide open grin, flat on top and round below.
      {0.95f, [](float x) { return 0.2f + 0.12f * x * x; },
       [](float x) { return 0.2f + 0.12f * x * x - 0.95f * std::pow(Round(x), 1.1f) - 0.035f; }, 0.42f, 0.2f},
      // Surprised: an "O".
      {0.36f, [](float x) { return -0.12f + 0.5f * Round(x) + 0.01f; },
       [](float x) { return -0.12f - 0.5f * Round(x) - 0.01f; }, 0.35f, 0.0f},
      // Wide: a scream.
      {0.75f, [](float x) { return 0.32f * std::sqrt(std::max(0.0f, 1.0f - x * x * x * x)) + 0.02f; },
       [](float x) { return -1.0f * Round(x) - 0.02f; }, 0.38f, 0.16f},
      // Wavy: a worried wobble.
      {0.72f, [](float x) { return 0.07f * std::sin(2.5f * engine::PI * x) - 0.04f + 0.05f * Round(x) + 0.025f; },
       [](float x) { return 0.07f * std::sin(2.5f * engine::PI * x) - 0.04f - 0.05f * Round(x) - 0.025f; }, 0.0f, 0.0f},
      // Small: a little "o".
      {0.2f, [](float x) { return -0.1f + 0.18f * Round(x) + 0.01f; },
       [](float x) { return -0.1f - 0.18f * Round(x) - 0.01f; }, 0.0f, 0.0f},
  };
  return outlines;
}

float Column(int i, int columns) {
  return -std::cos(engine::PI * static_cast<float>(i) / static_cast<float>(columns));  // crowds at the corners
}

// Unit points of the opening for one outline, row by row from the bottom.
std::vector<Vec2> OpeningPoints(const Outline& o) {
  std::vector<Vec2> points;
  for (int j = 0; j <= ROWS; ++j)
    for (int i = 0; i <= COLUMNS; ++i) {
      const float x = Column(i, COLUMNS);
      const float v = static_cast<float>(j) / static_cast<float>(ROWS);
      points.emplace_back(o.halfWidth * x, o.bottom(x) + (o.top(x) - o.bottom(x)) * v);
    }
  return points;
}

// The tongue rows, then the teeth rows.
std::vector<Vec2> InsidePoints(const Outline& o) {
  std::vector<Vec2> points;
  for (int j = 0; j <= TONGUE_ROWS; ++j)
    for (int i = 0; i <= INSIDE_COLUMNS; ++i) {
      const float s = Column(i, INSIDE_COLUMNS);
      const float x = 0.62f * s;
      const float h = o.top(x) - o.bottom(x);
      const float bottom = o.bottom(x) + 0.07f * h;
      const float top = bottom + o.tongue * h * std::sqrt(Round(s));
      points.emplace_back(o.halfWidth * x, bottom + (top - bottom) * static_cast<float>(j) / TONGUE_ROWS);
    }
  for (int j = 0; j <= TEETH_ROWS; ++j)
    for (int i = 0; i <= INSIDE_COLUMNS; ++i) {
      const float s = Column(i, INSIDE_COLUMNS);
      const float x = 0.72f * s;
      const float h = o.top(x) - o.bottom(x);
      const float top = o.top(x) - 0.05f * h;
      const float bottom = top - o.teeth * h * std::pow(Round(s), 0.3f);
      points.emplace_back(o.halfWidth * x, bottom + (top - bottom) * static_cast<float>(j) / TEETH_ROWS);
    }
  return points;
}

Mesh Shaped(const SurfaceDecal& decal, Vec3 origin, float height,
            const std::function<std::vector<Vec2>(const Outline&)>& points,
            const std::function<Color(std::size_t)>& colorOf, const std::function<void(Mesh&)>& triangles,
            const std::string& name) {
  const std::vector<Outline>& outlines = Outlines();
  Mesh mesh;
  mesh.name = name;
  for (const Vec2& p : points(outlines[0])) {
    const SurfaceDecal::Placed placed = decal.Place(p, height);
    MeshFactory::AddVertex(mesh, placed.point - origin, placed.normal, Vec2(0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y),
                           colorOf(mesh.VertexCount()));
  }
  triangles(mesh);
  for (std::size_t s = 0; s < MouthMesh::SHAPE_NAMES.size(); ++s) {
    const std::vector<Vec2> target = points(outlines[s + 1]);
    std::vector<Vec3> deltas(mesh.VertexCount());
    for (std::size_t v = 0; v < deltas.size(); ++v)
      deltas[v] = decal.Place(target[v], height).point - origin - mesh.positions[v];
    mesh.AddBlendShape(std::string(MouthMesh::SHAPE_NAMES[s]), deltas);
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace

MouthMesh::Meshes MouthMesh::Build(const SurfaceDecal& decal, Vec3 origin, const Colors& colors) {
  Meshes meshes;
  meshes.mouth = Shaped(
      decal, origin, MOUTH_HEIGHT, OpeningPoints, [&](std::size_t) { return colors.mouth; },
      [](Mesh& m) { MeshFactory::AddGrid(m, 0, COLUMNS, ROWS); }, "Mouth");
  const std::size_t tongueCount = static_cast<std::size_t>((INSIDE_COLUMNS + 1) * (TONGUE_ROWS + 1));
  meshes.inside = Shaped(
      decal, origin, INSIDE_HEIGHT, InsidePoints,
      [&](std::size_t v) { return v < tongueCount ? colors.tongue : colors.teeth; },
      [&](Mesh& m) {
        MeshFactory::AddGrid(m, 0, INSIDE_COLUMNS, TONGUE_ROWS);
        MeshFactory::AddGrid(m, static_cast<std::uint32_t>(tongueCount), INSIDE_COLUMNS, TEETH_ROWS);
      },
      "MouthInside");
  return meshes;
}

}  // namespace content
