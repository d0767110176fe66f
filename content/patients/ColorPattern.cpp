/*
 * Tints a mesh's vertex colours with a list of patterns read from JSON. FromJson fills in the
 * fields that a pattern's kind uses, Mask turns a vertex position into a coverage, and Apply mixes
 * in the colours by that coverage times the strength. Patterns are laid on in list order, so a
 * later one covers an earlier one. The noise and the spots come from hashes of whole numbers and
 * the seed, so the same input gives the same picture each time.
 */
#include "content/patients/ColorPattern.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/MeshTypes.h"

namespace content {

using engine::JsonReader;

namespace {

constexpr engine::Named<EColorPatternKind> KINDS[] = {{"gradient", EColorPatternKind::Gradient},
                                                      {"tips", EColorPatternKind::Tips},
                                                      {"stripes", EColorPatternKind::Stripes},
                                                      {"spots", EColorPatternKind::Spots},
                                                      {"blotches", EColorPatternKind::Blotches}};

// Counted in stripe periods, so the edge gets narrower as the stripes get more numerous.
constexpr float SOFT = 0.05f;  // width of a pattern's soft edge

constexpr engine::Named<int> AXES[] = {{"x", 0}, {"y", 1}, {"z", 2}};

// Each step can be undone, as the multipliers are odd, so two different inputs cannot end in the
// same hash. Zero stays zero.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// A fixed value in 0..1 for one corner of the noise grid. The casts make negative coordinates wrap
// as unsigned numbers, which is well defined where signed overflow would not be.
float Lattice(int x, int y, int z, std::uint32_t seed) {
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                               static_cast<std::uint32_t>(z) * 83492791u ^ seed * 2654435761u);
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Smooth value noise in 0..1.
float Noise(Vec3 p, std::uint32_t seed) {
  // Rounding down, not towards zero, keeps f in 0..1 on the negative side too: -0.3 falls in cell
  // -1 with f = 0.7.
  const Vec3 cell = glm::floor(p);
  const Vec3 f = p - cell;
  // The curve 3f² - 2f³ is level at 0 and 1, so neighbouring cells join without a crease.
  const Vec3 w = f * f * (Vec3(3.0f) - 2.0f * f);
  const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y), z = static_cast<int>(cell.z);
  float result = 0.0f;
  for (int dz = 0; dz < 2; ++dz)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        // The eight weights add up to 1, which keeps the result within the range of the corner
        // values.
        const float weight = (dx ? w.x : 1.0f - w.x) * (dy ? w.y : 1.0f - w.y) * (dz ? w.z : 1.0f - w.z);
        result += weight * Lattice(x + dx, y + dy, z + dz, seed);
      }
  return result;
}

// A point on the unit sphere, spread by the seed, for spots.
Vec3 SpotDirection(int index, std::uint32_t seed) {
  const std::uint32_t h1 = Hash(static_cast<std::uint32_t>(index) * 2u + seed * 7919u);
  const std::uint32_t h2 = Hash(h1 ^ 0x9E3779B9u);
  // Taking the height evenly from -1..1, and not an angle from pole to pole, spreads the points
  // evenly over the sphere without crowding them at the poles.
  const float u = static_cast<float>(h1 & 0xFFFFu) / 65535.0f * 2.0f - 1.0f;
  const float a = static_cast<float>(h2 & 0xFFFFu) / 65535.0f * 2.0f * engine::PI;
  const float s = std::sqrt(std::max(0.0f, 1.0f - u * u));
  return Vec3(s * std::cos(a), u, s * std::sin(a));
}

}  // namespace

// Fields that a kind does not use keep their defaults. The default axis depends on the kind: x for
// tips, y for gradients and stripes.
ColorPattern ColorPattern::FromJson(const JsonReader& r) {
  ColorPattern p;
  p.kind = r.OneOf("kind", KINDS);
  p.color = r.Color("color");
  p.strength = r.OptionalFloat("strength", 1.0f);
  switch (p.kind) {
    case EColorPatternKind::Gradient:
      p.axis = r.OptionalOneOf("axis", AXES, 1);
      p.from = r.Float("from");
      p.to = r.Float("to");
      break;
    case EColorPatternKind::Tips:
      p.axis = r.OptionalOneOf("axis", AXES, 0);
      p.from = r.Float("from");
      break;
    case EColorPatternKind::Stripes:
      p.axis = r.OptionalOneOf("axis", AXES, 1);
      p.count = r.IntAtLeast("count", 1);
      p.width = r.Float("width");
      p.wobble = r.OptionalFloat("wobble", 0.0f);
      break;
    case EColorPatternKind::Spots:
      p.count = r.IntAtLeast("count", 1);
      // One field holds the covered share, the radius or the threshold, depending on the kind, and
      // Mask reads it accordingly.
      p.width = r.Float("radius");
      p.seed = static_cast<std::uint32_t>(r.OptionalInt("seed", 1));
      break;
    case EColorPatternKind::Blotches:
      p.scale = r.Float("scale");
      p.width = r.OptionalFloat("threshold", 0.5f);
      p.seed = static_cast<std::uint32_t>(r.OptionalInt("seed", 1));
      break;
  }
  return p;
}

std::vector<ColorPattern> ColorPattern::ListFromJson(const JsonReader& reader, const std::string& field) {
  std::vector<ColorPattern> patterns;
  for (const JsonReader& p : reader.OptionalArray(field)) patterns.push_back(FromJson(p));
  return patterns;
}

float ColorPattern::Mask(Vec3 position, Vec3 center, Vec3 halfExtent) const {
  const Vec3 local = position - center;
  // A flat mesh has no extent along one axis; the lower limit avoids dividing by zero there.
  const Vec3 safeHalf = glm::max(halfExtent, Vec3(1e-5f));
  const float t = local[axis] / safeHalf[axis];
  switch (kind) {
    case EColorPatternKind::Gradient:
      // "from" may be larger than "to", which turns the gradient round: from 1 to -1 gives 0 at
      // the top end and 1 at the bottom. Equal values give a hard step.
      return engine::SmoothStep(0.0f, 1.0f, (t - from) / (to - from == 0.0f ? 1e-5f : to - from));
    // The absolute value treats both ends alike. With "from" at 0.8 the colour starts there and is
    // full at 0.88.
    case EColorPatternKind::Tips: return engine::SmoothStep(0.0f, 1.0f, (std::abs(t) - from) / 0.08f);
    case EColorPatternKind::Stripes: {
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      // The angle about the axis in turns, -0.5 to 0.5. Dividing by the half extents first spaces
      // the stripes by the proportions of a flattened body.
      const float around = std::atan2(local[b] / safeHalf[b], local[a] / safeHalf[a]) / (2.0f * engine::PI);
      // As the count is whole, this first term changes by a whole number where the angle jumps
      // from 0.5 to -0.5, and the fraction taken below does not see it.
      const float phase = around * static_cast<float>(count) + wobble * std::sin(t * 4.0f + around * 3.0f);
      const float f = phase - std::floor(phase);
      const float fromCentre = std::min(f, 1.0f - f);  // 0 in the middle of a stripe, 0.5 between two
      // A width of 0.4 puts the half-covered point at 0.2 from the stripe's middle, with the soft
      // edge from 0.175 to 0.225.
      return 1.0f - engine::SmoothStep(0.0f, 1.0f, (fromCentre - width * 0.5f) / SOFT + 0.5f);
    }
    case EColorPatternKind::Spots: {
      float nearest = 1e9f;
      // The root mean square of the half extents; for a cube it is exactly the half extent. It
      // brings distances on the unit shape back to the mesh's scale.
      const float size = glm::length(safeHalf) / std::sqrt(3.0f);
      for (int k = 0; k < count; ++k)
        nearest = std::min(nearest, glm::distance(local / safeHalf * size, SpotDirection(k, seed) * size));
      // Full colour up to three quarters of the radius, then fading out: a radius of 0.4 is solid
      // to 0.3 and gone at 0.4.
      return 1.0f - engine::SmoothStep(0.0f, 1.0f, (nearest - width * 0.75f) / (width * 0.25f));
    }
    case EColorPatternKind::Blotches: {
      // The position is not divided by the extents here, so blotches keep their size on meshes of
      // any size. A scale of 6 makes noise cells about 0.17 units wide.
      const float n = Noise(local * scale + Vec3(static_cast<float>(seed) * 3.1f), seed);
      return engine::SmoothStep(0.0f, 1.0f, (n - width) / 0.15f + 0.5f);
    }
  }
  return 0.0f;
}

void ColorPattern::Apply(engine::Mesh& mesh, const std::vector<ColorPattern>& patterns) {
  if (patterns.empty()) return;
  // A mesh without one colour per vertex starts from plain white.
  if (mesh.colors.size() != mesh.VertexCount()) mesh.colors.assign(mesh.VertexCount(), Color(1.0f));
  // Mask measures from the centre and extents, so they have to match the present positions.
  mesh.RecalculateBounds();
  const Vec3 center = mesh.bounds.center, half = mesh.bounds.extents;
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v)
    for (const ColorPattern& p : patterns)
      mesh.colors[v] = glm::mix(mesh.colors[v], p.color,
                                std::clamp(p.Mask(mesh.positions[v], center, half), 0.0f, 1.0f) * p.strength);
  mesh.MarkChanged();
}

}  // namespace content
