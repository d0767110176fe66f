#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// Procedural meshes, centred on the origin with y up. Every mesh has normals, per-vertex colours
// and UVs that cover each point of the surface once (seam vertices are doubled, parts get their
// own region of the 0..1 square), so a texture painted through the UVs lands in one place.
class MeshFactory {
 public:
  static engine::Mesh Sphere(float radius = 0.5f, int segments = 32, int rings = 16,
                             engine::Color color = engine::Color(1.0f));
  // An ellipsoid with the given radius on each axis.
  static engine::Mesh SquashedSphere(engine::Vec3 radii, int segments = 32, int rings = 16,
                                     engine::Color color = engine::Color(1.0f));
  // A sphere whose radius varies by smooth noise: radius * (1 + amplitude * noise), noise in -1..1.
  static engine::Mesh LumpySphere(float radius, float amplitude, std::uint32_t seed, float frequency = 2.0f,
                                  int segments = 32, int rings = 16, engine::Color color = engine::Color(1.0f));
  // Along y; height is the full length from tip to tip, `rings` the rows on each rounded end.
  static engine::Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8,
                              engine::Color color = engine::Color(1.0f));
  static engine::Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24, int heightSegments = 1,
                               engine::Color color = engine::Color(1.0f), bool caps = true);
  // Base at y = -height / 2, tip at +height / 2.
  static engine::Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24, int heightSegments = 1,
                           engine::Color color = engine::Color(1.0f), bool cap = true);
  // Lies in the xz plane around y.
  static engine::Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32,
                            int minorSegments = 16, engine::Color color = engine::Color(1.0f));
  static engine::Mesh Box(engine::Vec3 size = engine::Vec3(1.0f), int subdivisions = 1,
                          engine::Color color = engine::Color(1.0f));
  // Edges and corners rounded with `radius`; `segments` rows on each rounded edge.
  static engine::Mesh RoundedBox(engine::Vec3 size, float radius, int segments = 4,
                                 engine::Color color = engine::Color(1.0f));
  // In the xz plane facing +y.
  static engine::Mesh Plane(float width = 1.0f, float depth = 1.0f, int xSegments = 1, int zSegments = 1,
                            engine::Color color = engine::Color(1.0f));
  // In the xz plane facing +y.
  static engine::Mesh Disc(float radius = 0.5f, int segments = 32, int rings = 1,
                           engine::Color color = engine::Color(1.0f));
  // A tube through the points of `path`; `radii` holds one radius, or one per point.
  static engine::Mesh Tube(std::span<const engine::Vec3> path, std::span<const float> radii, int sides = 12,
                           engine::Color color = engine::Color(1.0f), bool caps = true);
  static engine::Mesh Tube(std::span<const engine::Vec3> path, float radius, int sides = 12,
                           engine::Color color = engine::Color(1.0f), bool caps = true);
  // A rounded star cross-section in xz, extruded along y. taper 0 gives a straight prism with flat
  // caps; above 0 the ends close to a point, more bluntly as taper falls.
  static engine::Mesh StarPrism(int points = 5, float outerRadius = 0.5f, float innerRadius = 0.3f, float height = 1.0f,
                                float taper = 0.0f, int segmentsPerPoint = 8, int rows = 12,
                                engine::Color color = engine::Color(1.0f));
  // Round at the bottom, pointed at the top (+y); pointiness 0 is egg-like, higher is sharper.
  static engine::Mesh Teardrop(float radius = 0.5f, float height = 1.2f, float pointiness = 1.0f, int segments = 32,
                               int rings = 16, engine::Color color = engine::Color(1.0f));

  // One mesh from many, each part moved by its transform (none given: as they are). Blend shapes
  // of the same name are joined into one.
  static engine::Mesh Merge(std::span<const engine::Mesh> parts, std::span<const engine::Mat4> transforms = {});
  // Moves the vertices, normals and blend shapes by `transform`; a mirroring transform keeps the
  // triangles facing out.
  static void BakeTransform(engine::Mesh& mesh, const engine::Mat4& transform);
  static engine::Mat4 Trs(engine::Vec3 position, engine::Quat rotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                          engine::Vec3 scale = engine::Vec3(1.0f));

  // For meshes shaped vertex by vertex: one vertex with every channel, and its index.
  static std::uint32_t AddVertex(engine::Mesh& mesh, engine::Vec3 position, engine::Vec3 normal, engine::Vec2 uv,
                                 engine::Color color);
  // The triangles of a grid of (columns + 1) x (rows + 1) vertices from `first`, row by row. With
  // columns to the right and rows up as seen from outside, they face out.
  static void AddGrid(engine::Mesh& mesh, std::uint32_t first, int columns, int rows);

  // While one lives, the meshes this thread makes of the same shape (the same positions and
  // triangles) work out their normals once and share them: the hospital repeats many of its parts.
  // Start-up opens one while it builds the scene; it keeps every shape it saw until it goes.
  class SharedNormals {
   public:
    SharedNormals();
    ~SharedNormals();
    SharedNormals(const SharedNormals&) = delete;
    SharedNormals& operator=(const SharedNormals&) = delete;

    using Shapes = std::unordered_map<std::string, std::vector<engine::Vec3>>;

   private:
    std::unique_ptr<Shapes> shapes_;  // null when an outer one shares
  };
};

}  // namespace content
