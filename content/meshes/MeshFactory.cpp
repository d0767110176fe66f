/*
 * Generates the vertices, UVs and triangles of primitive shapes and combines finished meshes.
 * Shape makers describe a surface as a function of column and row, which Grid turns into
 * triangles, often by way of SphereGrid, Lathe or Cap. Raw pieces are joined with Append and then
 * go through Finish, which adds colours, normals and bounds. Merge and BakeTransform work on
 * complete meshes, blend shapes included. A thread-local table, switched on by SharedNormals, lets
 * shapes with equal geometry reuse their normals.
 */
#include "content/meshes/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

constexpr float TWO_PI = 2.0f * engine::PI;

// The uv here covers 0..1 over the piece; Grid maps it into the piece's share of the texture.
struct GridVertex {
  Vec3 position;
  Vec2 uv;
};

struct UvRect {
  Vec2 min{0.0f};
  Vec2 max{1.0f};
};

// A part with caps keeps the top three quarters of the UV square for its side; the caps sit below.
const UvRect FULL_RECT{Vec2(0.0f), Vec2(1.0f)};
const UvRect SIDE_RECT{Vec2(0.0f, 0.25f), Vec2(1.0f, 1.0f)};
// The first is used for a cylinder's top, a cone's base and a tube's start, the second for a
// cylinder's bottom and a tube's end.
const UvRect CAP_RECTS[2] = {{Vec2(0.0f, 0.0f), Vec2(0.25f, 0.25f)}, {Vec2(0.25f, 0.0f), Vec2(0.5f, 0.25f)}};

// The fallback is returned as it is, so the caller must pass one that is already a unit vector
// where that matters.
Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : fallback;
}

// Only an exactly zero area is dropped, so generators must give the points of a pole or tip
// identical coordinates; a tiny leftover radius would leave sliver triangles. The unused vertices
// stay in the mesh.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  if (n == Vec3(0.0f)) return;  // collapsed at a pole or a tip
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

// (cols + 1) x (rows + 1) vertices; vertex (i, j) is at index j * (cols + 1) + i. With u to the
// right and v up as seen from outside, the triangles face outward.
template <typename VertexAt>
Mesh Grid(int cols, int rows, VertexAt&& vertexAt, const UvRect& rect = FULL_RECT) {
  Mesh mesh;
  const std::size_t count = static_cast<std::size_t>(cols + 1) * static_cast<std::size_t>(rows + 1);
  mesh.positions.reserve(count);
  mesh.uvs.reserve(count);
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= cols; ++i) {
      const GridVertex v = vertexAt(i, j);
      mesh.positions.push_back(v.position);
      // With SIDE_RECT, a v of 0 becomes 0.25 and a v of 0.5 becomes 0.625.
      mesh.uvs.push_back(rect.min + v.uv * (rect.max - rect.min));
    }
  }
  const auto stride = static_cast<std::uint32_t>(cols + 1);
  mesh.indices.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) * 6);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      // With 3 columns the stride is 4, so cell (1, 0) has a = 1, b = 5, c = 2, d = 6 and gives
      // triangles 1 5 2 and 2 5 6. The outward side is v cross u; reversing one direction turns
      // the surface inside out.
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + stride, c = a + 1, d = b + 1;
      AddTriangle(mesh, a, b, c);
      AddTriangle(mesh, c, b, d);
    }
  }
  return mesh;
}

// Joins raw pieces only: normals and colours are not copied, so Finish has to run afterwards.
// Indices are shifted past the vertices already there.
void Append(Mesh& into, const Mesh& part) {
  const auto offset = static_cast<std::uint32_t>(into.positions.size());
  into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
  into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
  for (const std::uint32_t i : part.indices) into.indices.push_back(i + offset);
}

// The normals of each shape made while a SharedNormals of this thread lives, by the shape's bytes.
thread_local MeshFactory::SharedNormals::Shapes* sharedNormals = nullptr;

void SetNormals(Mesh& mesh) {
  if (!sharedNormals) {
    mesh.RecalculateNormals();
    return;
  }
  const std::size_t count = mesh.positions.size();
  // The vertex count comes first so that position bytes can't be mistaken for index bytes. Colours
  // and UVs are left out, so shapes differing only in those share one entry.
  std::string shape(reinterpret_cast<const char*>(&count), sizeof(count));
  shape.append(reinterpret_cast<const char*>(mesh.positions.data()), count * sizeof(Vec3));
  shape.append(reinterpret_cast<const char*>(mesh.indices.data()), mesh.indices.size() * sizeof(std::uint32_t));
  const auto [known, isNew] = sharedNormals->try_emplace(std::move(shape));
  // The first mesh of a shape pays for the calculation and leaves a copy for later ones.
  if (isNew) {
    mesh.RecalculateNormals();
    known->second = mesh.normals;
    return;
  }
  mesh.normals = known->second;
  // The normals were assigned directly, so the mesh has to be told that it changed.
  mesh.MarkChanged();
}

// Must come after the last Append, since colours are sized to the vertex count and normals and
// bounds need the whole shape. An empty mesh passes through as well.
Mesh Finish(Mesh mesh, Color color, const char* name) {
  mesh.name = name;
  mesh.colors.assign(mesh.positions.size(), color);
  SetNormals(mesh);
  mesh.RecalculateBounds();
  return mesh;
}

// The angle of column i; the last column repeats the first exactly so seam copies share a position.
float ColumnAngle(int i, int columns) { return TWO_PI * static_cast<float>(i % columns) / static_cast<float>(columns); }

// A UV sphere; `surface` turns a unit direction into a position.
template <typename Surface>
Mesh SphereGrid(int segments, int rings, Surface&& surface) {
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  return Grid(segments, rings, [&](int i, int j) {
    const float theta = ColumnAngle(i, segments);
    // Latitude runs from -90 degrees at the bottom to 90 at the top; with 4 rings, row 1 is at
    // -45.
    const float phi = -0.5f * engine::PI + engine::PI * static_cast<float>(j) / static_cast<float>(rings);
    const bool pole = j == 0 || j == rings;
    // Sine and cosine are set exactly at the poles, because a rounded cosine would leave a tiny
    // ring there instead of one point.
    const float c = pole ? 0.0f : std::cos(phi);
    const float s = pole ? (j == 0 ? -1.0f : 1.0f) : std::sin(phi);
    // Zero times a negative cosine gives -0, which equals 0 but has different bytes; the addition
    // makes the copies of a pole direction identical.
    const Vec3 dir = Vec3(c * std::cos(theta), s, c * std::sin(theta)) + Vec3(0.0f);  // + 0 clears -0
    return GridVertex{surface(dir), Vec2(static_cast<float>(i) / static_cast<float>(segments),
                                         static_cast<float>(j) / static_cast<float>(rings))};
  });
}

// A surface of revolution about y through profile points (radius, y) listed bottom to top; v runs
// along the profile by length.
Mesh Lathe(const std::vector<Vec2>& profile, int segments, const UvRect& rect) {
  segments = std::max(segments, 3);
  // The profile must hold at least one point. For (0, -1), (1, -1), (1, 1) the running lengths are
  // 0, 1 and 3, so v is 0, 1/3 and 1.
  std::vector<float> along(profile.size(), 0.0f);
  for (std::size_t j = 1; j < profile.size(); ++j) along[j] = along[j - 1] + glm::distance(profile[j - 1], profile[j]);
  // A profile with no length divides by 1 instead of 0.
  const float total = along.back() > 0.0f ? along.back() : 1.0f;
  const int rows = static_cast<int>(profile.size()) - 1;
  return Grid(
      segments, rows,
      [&](int i, int j) {
        const float theta = ColumnAngle(i, segments);
        const Vec2 p = profile[static_cast<std::size_t>(j)];
        return GridVertex{
            Vec3(p.x * std::cos(theta), p.y, p.x * std::sin(theta)),
            Vec2(static_cast<float>(i) / static_cast<float>(segments), along[static_cast<std::size_t>(j)] / total)};
      },
      rect);
}

// A flat fan around `center` facing cross(axisV, axisU); u runs along axisU and v along axisV.
// radiusAt(column) shapes the rim; uvRadius is the radius that reaches the edge of the UV square.
template <typename RadiusAt>
Mesh Cap(Vec3 center, Vec3 axisU, Vec3 axisV, RadiusAt&& radiusAt, float uvRadius, int segments, int rings,
         const UvRect& rect) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  return Grid(
      segments, rings,
      [&](int i, int j) {
        const float theta = ColumnAngle(i, segments);
        const float rho = static_cast<float>(j) / static_cast<float>(rings);
        // Row 0 has radius 0 and is the centre, where Grid drops one triangle of each cell and
        // leaves a fan.
        const float r = radiusAt(i % segments) * rho;
        // The minus sign reverses the sweep and so sets which way the cap faces: with x and z as
        // axes it looks up, with x and -z it looks down.
        const float cu = std::cos(theta) * r, cv = -std::sin(theta) * r;
        return GridVertex{center + axisU * cu + axisV * cv, Vec2(0.5f) + 0.5f * Vec2(cu, cv) / uvRadius};
      },
      rect);
}

Mesh RoundCap(Vec3 center, Vec3 axisU, Vec3 axisV, float radius, int segments, int rings, const UvRect& rect) {
  return Cap(
      center, axisU, axisV, [radius](int) { return radius; }, radius, segments, rings, rect);
}

std::uint32_t HashLattice(int x, int y, int z, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same point
  // and seed give the same hash every time.
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x297A2D39u;
  h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  return h ^ (h >> 13);
}

float LatticeValue(int x, int y, int z, std::uint32_t seed) {
  // Keeps 24 bits, which a float holds exactly, and maps 0 to -1 and the largest value to 1.
  return static_cast<float>(HashLattice(x, y, z, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

// Smooth value noise in -1..1.
float ValueNoise(Vec3 p, std::uint32_t seed) {
  const Vec3 cell = glm::floor(p);
  const Vec3 f = p - cell;
  // Eases the blend so its slope is zero at cell borders, which hides the lattice: a fraction of
  // 0.25 becomes 0.15625.
  const Vec3 w = f * f * (Vec3(3.0f) - 2.0f * f);
  const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y), z = static_cast<int>(cell.z);
  float corners[2][2][2];
  // Corners are stored as [z][y][x]. Neighbouring cells hash the same corner points, so the noise
  // is continuous across their border.
  for (int dz = 0; dz < 2; ++dz)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) corners[dz][dy][dx] = LatticeValue(x + dx, y + dy, z + dz, seed);
  const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  const float y0 =
      lerp(lerp(corners[0][0][0], corners[0][0][1], w.x), lerp(corners[0][1][0], corners[0][1][1], w.x), w.y);
  const float y1 =
      lerp(lerp(corners[1][0][0], corners[1][0][1], w.x), lerp(corners[1][1][0], corners[1][1][1], w.x), w.y);
  return lerp(y0, y1, w.z);
}

float LumpNoise(Vec3 p, std::uint32_t seed) {
  // Adds a second layer with twice the detail at half strength, then divides by 1.5 to stay within
  // -1..1. The offset and the other seed keep the layers from lining up.
  return (ValueNoise(p, seed) + 0.5f * ValueNoise(p * 2.0f + Vec3(17.3f), seed + 1u)) / 1.5f;
}

}  // namespace

Mesh MeshFactory::Sphere(float radius, int segments, int rings, Color color) {
  return Finish(SphereGrid(segments, rings, [radius](Vec3 d) { return d * radius; }), color, "Sphere");
}

Mesh MeshFactory::SquashedSphere(Vec3 radii, int segments, int rings, Color color) {
  return Finish(SphereGrid(segments, rings, [radii](Vec3 d) { return d * radii; }), color, "SquashedSphere");
}

Mesh MeshFactory::LumpySphere(float radius, float amplitude, std::uint32_t seed, float frequency, int segments,
                              int rings, Color color) {
  // Noise is sampled on the unit direction, so a seed gives the same lumps at any radius. An
  // amplitude of 0.2 keeps the surface between 0.8 and 1.2 times the radius; below 1 it can't pass
  // through the centre.
  const auto surface = [&](Vec3 d) { return d * radius * (1.0f + amplitude * LumpNoise(d * frequency, seed)); };
  return Finish(SphereGrid(segments, rings, surface), color, "LumpySphere");
}

Mesh MeshFactory::Capsule(float radius, float height, int segments, int rings, Color color) {
  rings = std::max(rings, 1);
  // The height includes both round ends: radius 0.5 and height 2 leave a straight part from -0.5
  // to 0.5. A height under twice the radius gives a plain sphere of that radius.
  const float halfBody = std::max(0.0f, 0.5f * height - radius);
  std::vector<Vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    const float phi = 0.5f * engine::PI * static_cast<float>(k) / static_cast<float>(rings);
    profile.emplace_back(k == 0 ? 0.0f : radius * std::sin(phi), -halfBody - radius * std::cos(phi));
  }
  // Without a straight part the upper half skips its first ring, which would repeat the lower
  // half's last one.
  for (int k = halfBody > 0.0f ? 0 : 1; k <= rings; ++k) {
    const float phi = 0.5f * engine::PI * static_cast<float>(k) / static_cast<float>(rings);
    profile.emplace_back(k == rings ? 0.0f : radius * std::cos(phi), halfBody + radius * std::sin(phi));
  }
  return Finish(Lathe(profile, segments, FULL_RECT), color, "Capsule");
}

Mesh MeshFactory::Cylinder(float radius, float height, int segments, int heightSegments, Color color, bool caps) {
  // The profile needs two points at least, or there would be no wall between bottom and top.
  heightSegments = std::max(heightSegments, 1);
  std::vector<Vec2> profile;
  for (int j = 0; j <= heightSegments; ++j)
    profile.emplace_back(radius, height * (static_cast<float>(j) / static_cast<float>(heightSegments) - 0.5f));
  Mesh mesh = Lathe(profile, segments, caps ? SIDE_RECT : FULL_RECT);
  if (caps) {
    const Vec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f), top(0.0f, 0.5f * height, 0.0f);
    Append(mesh, RoundCap(top, x, z, radius, segments, 1, CAP_RECTS[0]));
    // The negated z turns this cap to face down.
    Append(mesh, RoundCap(-top, x, -z, radius, segments, 1, CAP_RECTS[1]));
  }
  return Finish(std::move(mesh), color, "Cylinder");
}

Mesh MeshFactory::Cone(float radius, float height, int segments, int heightSegments, Color color, bool cap) {
  heightSegments = std::max(heightSegments, 1);
  std::vector<Vec2> profile;
  for (int j = 0; j <= heightSegments; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(heightSegments);
    // The tip's radius is set to exactly 0 so that the collapsed triangles there are recognised
    // and dropped.
    profile.emplace_back(j == heightSegments ? 0.0f : radius * (1.0f - t), height * (t - 0.5f));
  }
  Mesh mesh = Lathe(profile, segments, cap ? SIDE_RECT : FULL_RECT);
  if (cap) {
    const Vec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f), base(0.0f, -0.5f * height, 0.0f);
    Append(mesh, RoundCap(base, x, -z, radius, segments, 1, CAP_RECTS[0]));
  }
  return Finish(std::move(mesh), color, "Cone");
}

Mesh MeshFactory::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, Color color) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  Mesh mesh = Grid(majorSegments, minorSegments, [&](int i, int j) {
    const float theta = ColumnAngle(i, majorSegments);
    const float phi = ColumnAngle(j, minorSegments) - 0.5f * engine::PI;  // seam along the underside
    // The ring lies flat in the xz plane: radii 0.05 and 0.013 give an outer edge at 0.063 and a
    // hole of radius 0.037.
    const float ring = majorRadius + minorRadius * std::cos(phi);
    return GridVertex{Vec3(ring * std::cos(theta), minorRadius * std::sin(phi), ring * std::sin(theta)),
                      Vec2(static_cast<float>(i) / static_cast<float>(majorSegments),
                           static_cast<float>(j) / static_cast<float>(minorSegments))};
  });
  return Finish(std::move(mesh), color, "Torus");
}

namespace {

// The six faces of a box: outward normal and the direction of v; u = cross(normal, v).
struct BoxFace {
  Vec3 normal;
  Vec3 up;
};
const BoxFace BOX_FACES[6] = {
    {{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

// Faces share the UV square as a 3 x 2 atlas.
UvRect BoxFaceRect(int face) {
  const Vec2 cell(1.0f / 3.0f, 0.5f);
  // Face 4 sits in column 1 of row 1, so its rectangle starts at (1/3, 0.5).
  const Vec2 min = Vec2(static_cast<float>(face % 3), static_cast<float>(face / 3)) * cell;
  return {min, min + cell};
}

// Expects a direction along one axis, of either sign.
int AxisOf(Vec3 unit) { return unit.x != 0.0f ? 0 : (unit.y != 0.0f ? 1 : 2); }

struct AxisSample {
  float coord;
  float along;  // distance over the rounded surface from the start, for UVs
};

// Coordinates across one face of a rounded box of half size `half`: `segments` steps over each
// rounded edge (evenly spaced in angle), one over the flat middle. The list is symmetric, so
// neighbouring faces meet at exactly the same positions.
std::vector<AxisSample> RoundedAxis(float half, float radius, int segments) {
  const float inner = half - radius;
  // A face covers 45 degrees of each rounded edge, and the neighbouring face covers the other
  // half.
  const float arc = 0.25f * engine::PI * radius;
  std::vector<AxisSample> samples;
  for (int k = 0; k <= segments; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(segments);
    // The tangent spaces points on the flat face so that they land at even angles once pushed onto
    // the curve. With half 1, radius 0.2 and 2 segments the list is -1, -0.883, -0.8, 0.8, 0.883,
    // 1. The outermost offset skips the tangent so that it is exactly the radius.
    const float offset = k == 0 ? radius : radius * std::tan(0.25f * engine::PI * (1.0f - t));
    samples.push_back({-(inner + offset), arc * t});
  }
  for (int k = segments; k >= 0; --k) {
    const float t = static_cast<float>(k) / static_cast<float>(segments);
    const float offset = k == 0 ? radius : radius * std::tan(0.25f * engine::PI * (1.0f - t));
    samples.push_back({inner + offset, arc + 2.0f * inner + arc * (1.0f - t)});
  }
  return samples;
}

}  // namespace

Mesh MeshFactory::Box(Vec3 size, int subdivisions, Color color) {
  subdivisions = std::max(subdivisions, 1);
  Mesh mesh;
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = BOX_FACES[f].normal, v = BOX_FACES[f].up, u = glm::cross(n, v);
    Append(mesh, Grid(
                     subdivisions, subdivisions,
                     [&](int i, int j) {
                       const float s = static_cast<float>(i) / static_cast<float>(subdivisions);
                       const float t = static_cast<float>(j) / static_cast<float>(subdivisions);
                       // Built as a unit cube and stretched by size. Each face has its own
                       // vertices, as its UVs lie in a separate part of the texture.
                       return GridVertex{(n * 0.5f + u * (s - 0.5f) + v * (t - 0.5f)) * size, Vec2(s, t)};
                     },
                     BoxFaceRect(f)));
  }
  return Finish(std::move(mesh), color, "Box");
}

Mesh MeshFactory::RoundedBox(Vec3 size, float radius, int segments, Color color) {
  const Vec3 half = size * 0.5f;
  // No edge can be rounder than half the shortest side: size (1, 0.4, 2) cuts a radius of 0.3 down
  // to 0.2. A radius of zero or less falls back to a sharp box.
  radius = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
  if (radius <= 0.0f) return Box(size, 1, color);
  segments = std::max(segments, 1);
  const Vec3 inner = half - Vec3(radius);
  Mesh mesh;
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = BOX_FACES[f].normal, v = BOX_FACES[f].up, u = glm::cross(n, v);
    const std::vector<AxisSample> us = RoundedAxis(half[AxisOf(u)], radius, segments);
    const std::vector<AxisSample> vs = RoundedAxis(half[AxisOf(v)], radius, segments);
    const int cols = static_cast<int>(us.size()) - 1, rows = static_cast<int>(vs.size()) - 1;
    const float uLength = us.back().along, vLength = vs.back().along;
    Append(mesh, Grid(
                     cols, rows,
                     [&](int i, int j) {
                       const AxisSample& su = us[static_cast<std::size_t>(i)];
                       const AxisSample& sv = vs[static_cast<std::size_t>(j)];
                       const Vec3 onBox = n * half[AxisOf(n)] + u * su.coord + v * sv.coord;
                       // The nearest point of the inner box is pushed out by the radius. With half
                       // 0.5 and radius 0.1 a corner goes from 0.5 to about 0.458 on each axis,
                       // while the flat middle stays in place. The difference is never zero, since
                       // the point lies a radius outside the core along the normal.
                       const Vec3 core = glm::clamp(onBox, -inner, inner);
                       return GridVertex{core + glm::normalize(onBox - core) * radius,
                                         Vec2(su.along / uLength, sv.along / vLength)};
                     },
                     BoxFaceRect(f)));
  }
  return Finish(std::move(mesh), color, "RoundedBox");
}

Mesh MeshFactory::Plane(float width, float depth, int xSegments, int zSegments, Color color) {
  xSegments = std::max(xSegments, 1);
  zSegments = std::max(zSegments, 1);
  Mesh mesh = Grid(xSegments, zSegments, [&](int i, int j) {
    const float s = static_cast<float>(i) / static_cast<float>(xSegments);
    const float t = static_cast<float>(j) / static_cast<float>(zSegments);
    // With x as u and z as v the plane faces up.
    return GridVertex{Vec3(width * (s - 0.5f), 0.0f, depth * (t - 0.5f)), Vec2(s, t)};
  });
  return Finish(std::move(mesh), color, "Plane");
}

Mesh MeshFactory::Disc(float radius, int segments, int rings, Color color) {
  const Mesh mesh =
      RoundCap(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), radius, segments, rings, FULL_RECT);
  return Finish(mesh, color, "Disc");
}

Mesh MeshFactory::Tube(std::span<const Vec3> path, float radius, int sides, Color color, bool caps) {
  // The array lives until the call returns, which is as long as the span to it is used.
  const float radii[1] = {radius};
  return Tube(path, radii, sides, color, caps);
}

Mesh MeshFactory::Tube(std::span<const Vec3> path, std::span<const float> radii, int sides, Color color, bool caps) {
  // Checked against the path as given, before repeated points and their radii are dropped
  // together.
  if (radii.size() != 1 && radii.size() != path.size())
    throw std::invalid_argument("tube needs one radius or one per path point");
  sides = std::max(sides, 3);

  // Repeated points would leave no direction to build a ring around.
  std::vector<Vec3> points;
  std::vector<float> pointRadii;
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (!points.empty() && path[k] == points.back()) continue;
    points.push_back(path[k]);
    pointRadii.push_back(radii.size() == 1 ? radii[0] : radii[k]);
  }
  // A path with fewer than two distinct neighbours gives an empty mesh, not an error.
  if (points.size() < 2) return Finish(Mesh{}, color, "Tube");

  // Frames carried along the path without twisting.
  const std::size_t n = points.size();
  std::vector<Vec3> tangents(n), sideways(n), across(n);
  for (std::size_t k = 0; k < n; ++k) {
    // The direction comes from both neighbours, or one at an end. For (0,0,0), (1,0,0), (1,1,0)
    // the middle ring faces diagonally, halfway through the bend. If the path doubles back on
    // itself the previous direction is kept.
    const Vec3 ahead = points[std::min(k + 1, n - 1)], behind = points[k == 0 ? 0 : k - 1];
    tangents[k] = SafeNormalize(ahead - behind, k == 0 ? Vec3(0.0f, 1.0f, 0.0f) : tangents[k - 1]);
    const Vec3 t = tangents[k];
    // Takes the previous ring's side vector and removes the part along the new direction, so
    // columns continue from ring to ring without spinning.
    Vec3 s = k == 0 ? Vec3(0.0f) : sideways[k - 1] - t * glm::dot(sideways[k - 1], t);
    // There is nothing to carry over at the first point, or when the path turns straight into the
    // old side vector. Any perpendicular will do then, taken from y unless the path is nearly
    // vertical.
    if (glm::length(s) < 1e-4f) {
      const Vec3 axis = std::abs(t.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
      s = axis - t * glm::dot(axis, t);
    }
    sideways[k] = glm::normalize(s);
    across[k] = glm::cross(sideways[k], t);  // so that cross(tangent, across) = sideways, facing out
  }

  std::vector<float> along(n, 0.0f);
  // Lets v follow distance: points 0, 1 and 4 along the path get v of 0, 0.25 and 1.
  for (std::size_t k = 1; k < n; ++k) along[k] = along[k - 1] + glm::distance(points[k - 1], points[k]);
  Mesh mesh = Grid(
      sides, static_cast<int>(n) - 1,
      [&](int i, int j) {
        const auto k = static_cast<std::size_t>(j);
        const float theta = ColumnAngle(i, sides);
        const Vec3 out = sideways[k] * std::cos(theta) + across[k] * std::sin(theta);
        return GridVertex{points[k] + out * pointRadii[k],
                          Vec2(static_cast<float>(i) / static_cast<float>(sides), along[k] / along.back())};
      },
      caps ? SIDE_RECT : FULL_RECT);
  if (caps) {
    // The negated vector makes the start cap face backwards, away from the tube; the end cap faces
    // forwards.
    Append(mesh, RoundCap(points[0], sideways[0], -across[0], pointRadii[0], sides, 1, CAP_RECTS[0]));
    Append(mesh, RoundCap(points[n - 1], sideways[n - 1], across[n - 1], pointRadii[n - 1], sides, 1, CAP_RECTS[1]));
  }
  return Finish(std::move(mesh), color, "Tube");
}

Mesh MeshFactory::StarPrism(int points, float outerRadius, float innerRadius, float height, float taper,
                            int segmentsPerPoint, int rows, Color color) {
  points = std::max(points, 2);
  // A point needs at least two columns, one for its tip and one for the valley beside it.
  segmentsPerPoint = std::max(segmentsPerPoint, 2);
  rows = std::max(rows, 1);
  const int cols = points * segmentsPerPoint;
  std::vector<float> outline(static_cast<std::size_t>(cols));
  for (int i = 0; i < cols; ++i) {
    const float lobe = 0.5f + 0.5f * std::cos(static_cast<float>(points) * ColumnAngle(i, cols));
    // The lobe is 1 at a tip and 0 in a valley, and the power narrows the tips: 0.5 becomes about
    // 0.35. With 5 points of 4 segments, column 0 has the outer radius and column 2 the inner.
    outline[static_cast<std::size_t>(i)] = innerRadius + (outerRadius - innerRadius) * std::pow(lobe, 1.5f);
  }
  // A positive taper draws both ends together into tips, which takes at least two rows to have a
  // body; otherwise the sides are straight and get flat caps.
  const bool closed = taper > 0.0f;
  const auto radiusAt = [&](int column) { return outline[static_cast<std::size_t>(column)]; };

  Mesh mesh = Grid(
      cols, rows,
      [&](int i, int j) {
        const float s = static_cast<float>(j) / static_cast<float>(rows);
        // Closed ends get rows packed towards the tips, where the surface turns fastest.
        const float t = closed ? -std::cos(engine::PI * s) : 2.0f * s - 1.0f;
        const bool tip = closed && (j == 0 || j == rows);
        // A taper of 1 gives an elliptical side, so at t = 0.6 the outline is scaled by 0.8.
        // Larger values make slimmer ends.
        const float scale = tip ? 0.0f : (closed ? std::pow(1.0f - t * t, 0.5f * taper) : 1.0f);
        const float theta = ColumnAngle(i, cols);
        const float r = radiusAt(i % cols) * scale;
        const float y = tip ? (j == 0 ? -0.5f * height : 0.5f * height) : 0.5f * height * t;
        return GridVertex{Vec3(r * std::cos(theta), y, r * std::sin(theta)) + Vec3(0.0f),
                          Vec2(static_cast<float>(i) / static_cast<float>(cols), s)};
      },
      closed ? FULL_RECT : SIDE_RECT);
  if (!closed) {
    const Vec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f), top(0.0f, 0.5f * height, 0.0f);
    // There are at least four columns, so Cap's minimum of three never changes the count and the
    // outline lookup stays in range.
    Append(mesh, Cap(top, x, z, radiusAt, outerRadius, cols, 1, CAP_RECTS[0]));
    Append(mesh, Cap(-top, x, -z, radiusAt, outerRadius, cols, 1, CAP_RECTS[1]));
  }
  return Finish(std::move(mesh), color, "StarPrism");
}

Mesh MeshFactory::Teardrop(float radius, float height, float pointiness, int segments, int rings, Color color) {
  rings = std::max(rings, 2);
  std::vector<Vec2> profile;
  float widest = 0.0f;
  for (int j = 0; j <= rings; ++j) {
    // The angle runs backwards so the profile goes from bottom to top, as Lathe needs to face
    // outward.
    const float t = engine::PI * (1.0f - static_cast<float>(j) / static_cast<float>(rings));
    const bool end = j == 0 || j == rings;
    // The second factor hardly affects the bottom but pinches the top: with pointiness 2 the
    // radius is about 0.65 a quarter height below the middle and 0.22 a quarter above.
    const float r = end ? 0.0f : std::sin(t) * std::pow(std::sin(0.5f * t), pointiness);
    const float y = end ? (j == 0 ? -0.5f : 0.5f) * height : 0.5f * height * std::cos(t);
    widest = std::max(widest, r);
    profile.emplace_back(r, y);
  }
  // The widest ring depends on pointiness and ring count, so it is measured first and the profile
  // is then scaled to reach the requested radius.
  for (Vec2& p : profile) p.x *= widest > 0.0f ? radius / widest : 0.0f;
  return Finish(Lathe(profile, segments, FULL_RECT), color, "Teardrop");
}

Mesh MeshFactory::Merge(std::span<const Mesh> parts, std::span<const Mat4> transforms) {
  Mesh merged;
  std::vector<engine::BlendShape> shapes;
  std::vector<bool> shapeHasNormals;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    Mesh part = parts[p];
    // Works on a copy, so the caller's parts stay as they are. Parts beyond the end of transforms
    // are merged unmoved.
    if (p < transforms.size()) BakeTransform(part, transforms[p]);
    const std::size_t count = part.VertexCount();
    const auto offset = static_cast<std::uint32_t>(merged.VertexCount());
    const auto appendOr = [count](auto& into, const auto& from, auto fallback) {
      // A part whose array doesn't match its vertex count gets default values, which keeps the
      // merged arrays the same length: normals up, UVs zero, colour white.
      if (from.size() == count) into.insert(into.end(), from.begin(), from.end());
      else into.resize(into.size() + count, fallback);
    };
    appendOr(merged.positions, part.positions, Vec3(0.0f));
    appendOr(merged.normals, part.normals, Vec3(0.0f, 1.0f, 0.0f));
    appendOr(merged.uvs, part.uvs, Vec2(0.0f));
    appendOr(merged.colors, part.colors, Color(1.0f));
    for (const std::uint32_t i : part.indices) merged.indices.push_back(i + offset);

    for (int s = 0; s < part.BlendShapeCount(); ++s) {
      const engine::BlendShape& from = part.GetBlendShape(s);
      const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const auto& x) { return x.name == from.name; });
      // The position is taken as a number before push_back, which may move the list and invalidate
      // the iterator.
      const auto at = static_cast<std::size_t>(found - shapes.begin());
      if (found == shapes.end()) {
        shapes.push_back({from.name, {}, {}, {}});
        shapeHasNormals.push_back(false);
      }
      engine::BlendShape& into = shapes[at];
      // Shapes with the same name become one that drives the vertices of several parts, hence the
      // shifted indices. This has to precede the normal deltas, whose padding is measured by the
      // vertex list.
      for (const std::uint32_t v : from.vertices) into.vertices.push_back(v + offset);
      into.deltaPositions.insert(into.deltaPositions.end(), from.deltaPositions.begin(), from.deltaPositions.end());
      if (from.deltaNormals.empty()) {
        into.deltaNormals.resize(into.vertices.size(), Vec3(0.0f));
      } else {
        into.deltaNormals.insert(into.deltaNormals.end(), from.deltaNormals.begin(), from.deltaNormals.end());
        shapeHasNormals[at] = true;
      }
    }
  }
  // If no part supplied normal deltas, the list holds only padding and is emptied again.
  for (std::size_t s = 0; s < shapes.size(); ++s)
    if (!shapeHasNormals[s]) shapes[s].deltaNormals.clear();
  for (engine::BlendShape& shape : shapes) merged.AddBlendShape(std::move(shape));
  merged.RecalculateBounds();
  return merged;
}

// Grows the four arrays together so they stay parallel, and returns the index to use in triangles.
std::uint32_t MeshFactory::AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv, Color color) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  mesh.colors.push_back(color);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Expects (columns + 1) x (rows + 1) vertices stored row by row from first. With first = 10 and 2
// columns, the first cell gives 10 13 11 and 11 13 14. Unlike Grid it keeps collapsed triangles.
void MeshFactory::AddGrid(Mesh& mesh, std::uint32_t first, int columns, int rows) {
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t b = a + stride, c = a + 1, d = b + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
    }
}

void MeshFactory::BakeTransform(Mesh& mesh, const Mat4& transform) {
  const glm::mat3 linear(transform);
  // Under uneven scaling normals need the inverse transpose to stay perpendicular: doubling x
  // turns the direction (1, 1, 0) into (0.5, 1, 0). The transform must be invertible, so no axis
  // may be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool hasNormals = mesh.normals.size() == mesh.positions.size();

  // Shapes first: their normal deltas are measured against the untransformed normals.
  for (int s = 0; s < mesh.BlendShapeCount(); ++s) {
    engine::BlendShape shape = mesh.GetBlendShape(s);
    for (std::size_t k = 0; k < shape.vertices.size(); ++k) {
      shape.deltaPositions[k] = linear * shape.deltaPositions[k];
      if (shape.deltaNormals.empty()) continue;
      if (hasNormals) {
        const Vec3 n = mesh.normals[shape.vertices[k]];
        const Vec3 before = SafeNormalize(normalMatrix * n, n);
        // A delta is the difference between two normalised results, so the base normal plus the
        // full delta is again a unit vector.
        shape.deltaNormals[k] = SafeNormalize(normalMatrix * (n + shape.deltaNormals[k]), before) - before;
      } else {
        shape.deltaNormals[k] = normalMatrix * shape.deltaNormals[k];
      }
    }
    // The loop relies on the number of shapes staying the same here; if each call added one, it
    // would never end.
    mesh.AddBlendShape(std::move(shape));
  }
  for (Vec3& p : mesh.positions) p = Vec3(transform * engine::Vec4(p, 1.0f));
  for (Vec3& n : mesh.normals) n = SafeNormalize(normalMatrix * n, n);
  // A mirroring transform, such as a scale of -1 on x, reverses the winding, so two corners of
  // each triangle are swapped to keep it facing outward.
  if (glm::determinant(linear) < 0.0f) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  }
  mesh.RecalculateBounds();
  mesh.MarkChanged();
}

Mat4 MeshFactory::Trs(Vec3 position, engine::Quat rotation, Vec3 scale) {
  // Applied from right to left, so scale comes first: with scale 2, no rotation and position (0,
  // 3, 0), the point (1, 0, 0) ends at (2, 3, 0).
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

MeshFactory::SharedNormals::SharedNormals() {
  // A nested instance leaves its own shapes_ empty, which tells its destructor to leave the outer
  // table in use.
  if (sharedNormals) return;  // an outer one already shares
  shapes_ = std::make_unique<Shapes>();
  sharedNormals = shapes_.get();
}

MeshFactory::SharedNormals::~SharedNormals() {
  // Only the owner clears the pointer, and it does so before its table is destroyed. It must end
  // on the thread that created it, as the pointer is kept per thread.
  if (shapes_) sharedNormals = nullptr;
}

}  // namespace content
