#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/resources/JsonReader.h"

namespace content {

enum class EShapeKind {
  Sphere,
  SquashedSphere,
  LumpySphere,
  Capsule,
  CurvedCapsule,
  Cylinder,
  Cone,
  Torus,
  RoundedBox,
  Disc,
  Tube,
  StarPrism,
  Teardrop,
};

// One MeshFactory primitive and its parameters, then optional shaping: a rotation and a squash,
// a profile along y, ribs around y and dimples pressed in from a direction.
//   {"shape": "sphere", "radius"}
//   {"shape": "squashedSphere", "radii": [x, y, z]}
//   {"shape": "lumpySphere", "radius", "amplitude", "frequency"?, "seed"?}
//   {"shape": "capsule", "radius", "height"}
//   {"shape": "curvedCapsule", "radius", "length", "bend" (degrees, ends rise), "tipRadius"?,
//    "facets"?: {"count", "amount"} (a rounded polygon section, 0 round .. 1 flat sides)}  (lies along x)
//   {"shape": "cylinder" | "cone", "radius", "height"}
//   {"shape": "torus", "majorRadius", "minorRadius"}
//   {"shape": "roundedBox", "size": [x, y, z], "cornerRadius"}
//   {"shape": "disc", "radius"}
//   {"shape": "tube", "path": [[x, y, z], ...], "radius" or "radii": [...]}
//   {"shape": "starPrism", "points", "outerRadius", "innerRadius", "height", "taper"?}
//   {"shape": "teardrop", "radius", "height", "pointiness"?}
// Shaping, all optional: "rotation": [x, y, z] degrees, "squash": [x, y, z],
// "profile": [linear, quadratic] (the xz section scales by 1 + linear t - quadratic t^2, t = y from
// -1 at the bottom to 1 at the top), "ribs": {"count", "depth"},
// "dimples": [{"direction": [x, y, z], "depth", "radius"}].
struct ShapeRecipe {
  struct Dimple {
    engine::Vec3 direction{0.0f, 1.0f, 0.0f};
    float depth = 0.0f;
    float radius = 0.1f;
  };

  EShapeKind kind = EShapeKind::Sphere;
  float radius = 0.5f;
  engine::Vec3 radii{0.5f};
  float height = 1.0f;
  float length = 1.0f;
  float bend = 0.0f;
  float tipRadius = 0.0f;
  int facetCount = 0;
  float facetAmount = 0.0f;
  float amplitude = 0.0f;
  float frequency = 2.0f;
  std::uint32_t seed = 1;
  float majorRadius = 0.5f, minorRadius = 0.15f;
  engine::Vec3 size{1.0f};
  float cornerRadius = 0.1f;
  std::vector<engine::Vec3> path;
  std::vector<float> pathRadii;
  int points = 5;
  float outerRadius = 0.5f, innerRadius = 0.3f;
  float taper = 0.0f;  // star prism: how the ends close
  float pointiness = 1.0f;

  engine::Vec3 rotation{0.0f};
  engine::Vec3 squash{1.0f};
  engine::Vec2 profile{0.0f};
  int ribCount = 0;
  float ribDepth = 0.0f;
  std::vector<Dimple> dimples;

  static ShapeRecipe FromJson(const engine::JsonReader& reader);

  // `detail` scales the number of segments: about 1 for small parts, 3 for a body that is cut.
  engine::Mesh Build(float detail, engine::Color color) const;
};

}  // namespace content
