/*
 * Reads a shape recipe from JSON and builds its mesh. FromJson fills in the parameters of the
 * chosen kind and then the shaping common to all kinds. Build makes the bare primitive, applies
 * squash, profile and ribs in one pass, then the rotation, then the dimples. That order fixes the
 * frames: the profile and ribs follow the primitive's own y axis, while dimple directions are
 * those of the already rotated shape.
 */
#include "content/patients/ShapeRecipe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"

namespace content {

using engine::JsonReader;

namespace {

constexpr engine::Named<EShapeKind> SHAPES[] = {
    {"sphere", EShapeKind::Sphere},
    {"squashedSphere", EShapeKind::SquashedSphere},
    {"lumpySphere", EShapeKind::LumpySphere},
    {"capsule", EShapeKind::Capsule},
    {"curvedCapsule", EShapeKind::CurvedCapsule},
    {"cylinder", EShapeKind::Cylinder},
    {"cone", EShapeKind::Cone},
    {"torus", EShapeKind::Torus},
    {"roundedBox", EShapeKind::RoundedBox},
    {"disc", EShapeKind::Disc},
    {"tube", EShapeKind::Tube},
    {"starPrism", EShapeKind::StarPrism},
    {"teardrop", EShapeKind::Teardrop},
};

// Scales a segment count by the detail, rounding to the nearest and never going below 3, the
// fewest that close a ring. A base of 16 at detail 3 gives 48; a base of 3 at detail 0.5 rounds to
// 2 and is raised to 3.
int Segments(float base, float detail) { return std::max(3, static_cast<int>(std::lround(base * detail))); }

// 1 at x = 0 easing to 0 at x = 1, flat at both ends.
float Falloff(float x) {
  // Squaring is what flattens the curve at x = 1; at x = 0.5 it gives 0.75 * 0.75 = 0.5625. Past 1
  // the square rises again, so callers must stop there.
  const float s = 1.0f - x * x;
  return s * s;
}

// Lays a spine with one radius per sample, sweeps a tube along it and, if asked, presses the round
// section towards a polygon.
Mesh CurvedCapsule(const ShapeRecipe& s, float detail, engine::Color color) {
  const int samples = Segments(24.0f, detail);
  const float angle = s.bend * engine::DEG2RAD;
  std::vector<Vec3> path;
  std::vector<float> radii;
  for (int k = 0; k <= samples; ++k) {
    // Samples crowd towards the ends, where the radius changes fastest.
    const float t = std::sin((2.0f * static_cast<float>(k) / static_cast<float>(samples) - 1.0f) * 0.5f * engine::PI);
    const float x = 0.5f * s.length * t;
    if (std::abs(angle) > 1e-4f) {
      // Wraps the spine onto a circle while keeping its arc length. For length 1 and a bend of 90
      // degrees the radius is about 0.637 and phi runs to 0.785 either way, which puts the ends
      // near x = +-0.45, y = 0.19. A negative bend makes the radius negative, so the ends drop.
      // The test above keeps a nearly straight shape from dividing by an angle close to 0.
      const float bendRadius = s.length / angle;
      const float phi = x / bendRadius;
      path.emplace_back(bendRadius * std::sin(phi), bendRadius * (1.0f - std::cos(phi)), 0.0f);
    } else {
      path.emplace_back(x, 0.0f, 0.0f);
    }
    const float a = std::abs(t);
    // Gives the full radius in the middle and tipRadius at the ends. The fourth power keeps the
    // body thick for long: halfway out, at a = 0.5, the root is still about 0.97. The max keeps
    // rounding from putting a negative number under the root.
    radii.push_back(s.tipRadius + (s.radius - s.tipRadius) * std::sqrt(std::max(0.0f, 1.0f - a * a * a * a)));
  }
  const int sides = Segments(16.0f, detail);
  Mesh mesh = MeshFactory::Tube(path, radii, sides, color, true);
  if (s.facetCount >= 3 && s.facetAmount > 0.0f) {
    // The side's vertices come ring by ring, `sides` + 1 to a ring; the tiny end caps stay round.
    const float sector = 2.0f * engine::PI / static_cast<float>(s.facetCount);
    for (std::size_t ring = 0; ring < path.size(); ++ring)
      for (int i = 0; i <= sides; ++i) {
        // The modulo gives the last vertex of a ring the same angle as the first, so both move
        // alike and the seam stays closed.
        const float angle = 2.0f * engine::PI * static_cast<float>(i % sides) / static_cast<float>(sides);
        // Turned so that a flat side faces the front (a quarter turn round from the tube's start frame).
        const float turned = angle - 0.5f * engine::PI + 0.5f * sector;
        // Angle from the middle of the nearest side, within half a sector either way. With 6
        // facets, a turned angle of 10 degrees becomes -20.
        const float inSector = turned - sector * std::floor(turned / sector) - 0.5f * sector;
        // Distance to a polygon's side relative to its corner: 1 at a corner and, for 6 facets,
        // 0.866 in the middle of a side. Corners thus keep the radius and the sides move in.
        const float flat = std::cos(0.5f * sector) / std::cos(inSector);
        Vec3& p = mesh.positions[ring * static_cast<std::size_t>(sides + 1) + static_cast<std::size_t>(i)];
        // Scales about the ring's own centre on the spine, so a bent shape keeps its curve. An
        // amount of 0.5 at flat = 0.866 gives a factor of 0.933.
        p = path[ring] + (p - path[ring]) * (1.0f + s.facetAmount * (flat - 1.0f));
      }
    mesh.RecalculateNormals();
  }
  return mesh;
}

Mesh Primitive(const ShapeRecipe& s, float detail, engine::Color color) {
  const int around = Segments(32.0f, detail), rows = Segments(16.0f, detail);
  switch (s.kind) {
    case EShapeKind::Sphere: return MeshFactory::Sphere(s.radius, around, rows, color);
    case EShapeKind::SquashedSphere: return MeshFactory::SquashedSphere(s.radii, around, rows, color);
    case EShapeKind::LumpySphere:
      return MeshFactory::LumpySphere(s.radius, s.amplitude, s.seed, s.frequency, around, rows, color);
    case EShapeKind::Capsule: return MeshFactory::Capsule(s.radius, s.height, around, rows / 2, color);
    case EShapeKind::CurvedCapsule: return CurvedCapsule(s, detail, color);
    case EShapeKind::Cylinder: return MeshFactory::Cylinder(s.radius, s.height, around, rows / 2, color);
    case EShapeKind::Cone: return MeshFactory::Cone(s.radius, s.height, around, rows / 2, color);
    case EShapeKind::Torus: return MeshFactory::Torus(s.majorRadius, s.minorRadius, around, rows, color);
    case EShapeKind::RoundedBox: return MeshFactory::RoundedBox(s.size, s.cornerRadius, Segments(3.0f, detail), color);
    case EShapeKind::Disc: return MeshFactory::Disc(s.radius, around, 1, color);
    case EShapeKind::Tube:
      // FromJson insists on one radius per path point and at least two points, so an empty list
      // means that the single radius was given.
      return s.pathRadii.empty() ? MeshFactory::Tube(s.path, s.radius, Segments(10.0f, detail), color)
                                 : MeshFactory::Tube(s.path, s.pathRadii, Segments(10.0f, detail), color);
    case EShapeKind::StarPrism:
      return MeshFactory::StarPrism(s.points, s.outerRadius, s.innerRadius, s.height, s.taper, Segments(8.0f, detail),
                                    rows, color);
    case EShapeKind::Teardrop: return MeshFactory::Teardrop(s.radius, s.height, s.pointiness, around, rows, color);
  }
  return Mesh{};
}

}  // namespace

// Only the fields of the chosen kind are read; the parameters of other kinds keep their initial
// values.
ShapeRecipe ShapeRecipe::FromJson(const JsonReader& r) {
  ShapeRecipe s;
  s.kind = r.OneOf("shape", SHAPES);

  switch (s.kind) {
    case EShapeKind::Sphere:
    case EShapeKind::Disc: s.radius = r.Positive("radius"); break;
    case EShapeKind::SquashedSphere: s.radii = r.Vec3("radii"); break;
    case EShapeKind::LumpySphere:
      s.radius = r.Positive("radius");
      s.amplitude = r.Float("amplitude");
      s.frequency = r.OptionalFloat("frequency", 2.0f);
      s.seed = static_cast<std::uint32_t>(r.OptionalInt("seed", 1));
      break;
    case EShapeKind::Capsule:
    case EShapeKind::Cylinder:
    case EShapeKind::Cone:
      s.radius = r.Positive("radius");
      s.height = r.Positive("height");
      break;
    case EShapeKind::CurvedCapsule:
      s.radius = r.Positive("radius");
      s.length = r.Positive("length");
      s.bend = r.Float("bend");
      // The fallback depends on the radius read above: a radius of 0.3 gives a tip of 0.06.
      s.tipRadius = r.OptionalFloat("tipRadius", s.radius * 0.2f);
      if (r.Has("facets")) {
        const JsonReader facets = r.Object("facets");
        s.facetCount = facets.IntAtLeast("count", 3);
        s.facetAmount = facets.Float("amount");
      }
      break;
    case EShapeKind::Torus:
      s.majorRadius = r.Positive("majorRadius");
      s.minorRadius = r.Positive("minorRadius");
      break;
    case EShapeKind::RoundedBox:
      s.size = r.Vec3("size");
      s.cornerRadius = r.Float("cornerRadius");
      break;
    case EShapeKind::Tube: {
      for (const JsonReader& p : r.Array("path")) s.path.push_back(p.AsVec3());
      if (s.path.size() < 2) r.Fail("path", "expected at least two points");
      if (r.Has("radii")) {
        for (const JsonReader& v : r.Array("radii")) s.pathRadii.push_back(v.AsFloat());
        if (s.pathRadii.size() != s.path.size()) r.Fail("radii", "expected one radius per path point");
      } else {
        s.radius = r.Positive("radius");
      }
      break;
    }
    case EShapeKind::StarPrism:
      s.points = r.IntAtLeast("points", 2);
      s.outerRadius = r.Positive("outerRadius");
      s.innerRadius = r.Positive("innerRadius");
      s.height = r.Positive("height");
      s.taper = r.OptionalFloat("taper", 0.0f);
      break;
    case EShapeKind::Teardrop:
      s.radius = r.Positive("radius");
      s.height = r.Positive("height");
      s.pointiness = r.OptionalFloat("pointiness", 1.0f);
      break;
  }

  s.rotation = r.OptionalVec3("rotation", Vec3(0.0f));
  s.squash = r.OptionalVec3("squash", Vec3(1.0f));
  s.profile = r.OptionalVec2("profile", engine::Vec2(0.0f));
  if (r.Has("ribs")) {
    const JsonReader ribs = r.Object("ribs");
    s.ribCount = ribs.Int("count");
    s.ribDepth = ribs.Float("depth");
  }
  for (const JsonReader& d : r.OptionalArray("dimples")) {
    Dimple dimple;
    dimple.direction = d.Vec3("direction");
    if (glm::length(dimple.direction) < 1e-6f) d.Fail("direction", "expected a direction, not [0, 0, 0]");
    // Build uses the direction both to measure how far out a vertex lies and to move it by the
    // depth, so it must have length 1. The check above rules out a vector too short to normalise.
    dimple.direction = glm::normalize(dimple.direction);
    dimple.depth = d.Float("depth");
    dimple.radius = d.Positive("radius");
    s.dimples.push_back(dimple);
  }
  return s;
}

Mesh ShapeRecipe::Build(float detail, engine::Color color) const {
  Mesh mesh = Primitive(*this, detail, color);
  const bool shaped = squash != Vec3(1.0f) || profile != engine::Vec2(0.0f) || ribCount > 0 || !dimples.empty();
  if (shaped) {
    mesh.RecalculateBounds();
    // Taken before the squash, as the loop below changes the positions that these limits describe.
    const float bottom = mesh.bounds.Min().y, top = mesh.bounds.Max().y;
    for (Vec3& p : mesh.positions) {
      p *= squash;
      // Dividing by squash.y brings the height back to the measured range. With limits of -0.5 and
      // 0.5 and squash.y = 0.5, the top vertex sits at 0.25, returns to 0.5 and gets t = 1. A flat
      // mesh uses t = 0, where the profile has no effect.
      const float t = top > bottom ? 2.0f * (p.y / squash.y - bottom) / (top - bottom) - 1.0f : 0.0f;
      // A profile of [0.2, 0.3] gives 0.9 at the top, 1 in the middle and 0.5 at the bottom.
      float section = 1.0f + profile.x * t - profile.y * t * t;
      if (ribCount > 0) {
        // Runs from 0 on a ridge to 1 in a groove, ribCount times round y. With 5 ribs, +x is a
        // ridge and the first groove lies at 36 degrees. A whole number of ribs makes the wave
        // meet itself where atan2 jumps.
        const float groove = 0.5f - 0.5f * std::cos(static_cast<float>(ribCount) * std::atan2(p.z, p.x));
        section *= 1.0f - ribDepth * groove;
      }
      p.x *= section;
      p.z *= section;
    }
  }
  if (rotation != Vec3(0.0f))
    for (Vec3& p : mesh.positions) p = engine::Euler(rotation) * p;
  // Dimples are pressed in one after another, so a later one finds its centre on a surface already
  // dented by the earlier ones.
  for (const Dimple& d : dimples) {
    // The dimple's centre is the point of the surface furthest along its direction.
    float furthest = -1e9f;
    for (const Vec3& p : mesh.positions) furthest = std::max(furthest, glm::dot(p, d.direction));
    Vec3 centre(0.0f);
    int near = 0;
    // Averages all the vertices that tie for furthest, so on a flat face the dimple lands in the
    // middle instead of at whichever vertex comes first.
    for (const Vec3& p : mesh.positions)
      if (glm::dot(p, d.direction) > furthest - 1e-4f) {
        centre += p;
        ++near;
      }
    centre /= static_cast<float>(std::max(near, 1));
    for (Vec3& p : mesh.positions) {
      const float x = glm::distance(p, centre) / d.radius;
      // With depth 0.04 and radius 0.2, a vertex 0.1 from the centre moves in by 0.04 * 0.5625 =
      // 0.0225. Vertices at or beyond the radius stay put.
      if (x < 1.0f) p -= d.direction * (d.depth * Falloff(x));
    }
  }
  // An unshaped, unrotated mesh keeps the normals its primitive came with. The bounds are renewed
  // in either case, since those measured above predate the shaping.
  if (shaped || rotation != Vec3(0.0f)) mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace content
