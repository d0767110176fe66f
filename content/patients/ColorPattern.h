#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/resources/JsonReader.h"

namespace content {

enum class EColorPatternKind { Gradient, Tips, Stripes, Spots, Blotches };

// A second colour laid over a mesh's vertex colours: a gradient along an axis, darker tips at both
// ends of an axis, stripes around an axis, round spots or soft blotches. Positions along the axis
// are measured from the mesh's centre, -1 at one end and 1 at the other.
struct ColorPattern {
  EColorPatternKind kind = EColorPatternKind::Gradient;
  engine::Color color{1.0f};
  float strength = 1.0f;  // how far the colour covers where the pattern is full
  int axis = 1;           // 0 x, 1 y, 2 z
  float from = -1.0f;     // gradient: starts here; tips: the tips start here (0..1)
  float to = 1.0f;        // gradient: full here
  int count = 8;          // stripes, spots
  float width = 0.4f;     // stripes: the part of each period covered; spots: radius; blotches: threshold
  float wobble = 0.0f;    // stripes: how much they wander
  float scale = 6.0f;     // blotches: noise frequency
  std::uint32_t seed = 1;

  // {"kind": "gradient" | "tips" | "stripes" | "spots" | "blotches", "color", "strength"?, ...}
  static ColorPattern FromJson(const engine::JsonReader& reader);
  static std::vector<ColorPattern> ListFromJson(const engine::JsonReader& reader, const std::string& field);

  // 0 where the base colour stays, 1 where this pattern's colour is full.
  float Mask(engine::Vec3 position, engine::Vec3 center, engine::Vec3 halfExtent) const;
  static void Apply(engine::Mesh& mesh, const std::vector<ColorPattern>& patterns);
};

}  // namespace content
