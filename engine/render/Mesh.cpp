/*
 * Computes a mesh's normals and bounds and mixes its blend shapes into posed vertices. Normals are
 * built by summing face directions per vertex, then merging the sums of vertices that share a
 * position. Blend shapes are checked when they are added, so Blend can index with them directly
 * and writes its result to the caller's arrays, leaving the mesh unchanged. Edits to normals or
 * shapes bump `version`.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace engine {

namespace {

constexpr float SMOOTH_COS = 0.5f;  // seam copies whose faces differ by less than 60 degrees share a normal

using PositionKey = std::array<std::uint32_t, 3>;

// Keys compare the bits of the coordinates, so positions that differ even in the last bit count as
// different places.
PositionKey KeyOf(Vec3 p) {
  // Adding +0 turns -0 into +0 so both land on the same key.
  return {std::bit_cast<std::uint32_t>(p.x + 0.0f), std::bit_cast<std::uint32_t>(p.y + 0.0f),
          std::bit_cast<std::uint32_t>(p.z + 0.0f)};
}

// A zero vector has no direction, and dividing by its length would give NaN, so the caller
// supplies the answer for that case.
Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : fallback;
}

constexpr std::uint32_t NO_VERTEX = 0xffffffffu;

// The vertices at each position, linked in index order: `next[v]` is the following copy of v's
// position, and `first[v]` says whether v is the first copy. One pass through a hash table.
struct PositionCopies {
  std::vector<std::uint32_t> next;
  std::vector<bool> first;

  explicit PositionCopies(const std::vector<PositionKey>& keys) : next(keys.size(), NO_VERTEX), first(keys.size()) {
    // A power of two lets `& (slots - 1)` wrap the index. With at least twice as many slots as
    // vertices, a free slot always ends the probing: 100 vertices ask for 200 and get 256.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * keys.size(), 16));
    // `head` holds the first vertex of the position in each slot, and `tail`, indexed by that
    // first vertex, holds the last copy found so far.
    std::vector<std::uint32_t> head(slots, NO_VERTEX), tail(keys.size(), NO_VERTEX);
    for (std::uint32_t v = 0; v < keys.size(); ++v) {
      std::size_t slot = Hash(keys[v]) & (slots - 1);
      while (head[slot] != NO_VERTEX && keys[head[slot]] != keys[v]) slot = (slot + 1) & (slots - 1);
      if (head[slot] == NO_VERTEX) {
        head[slot] = tail[v] = v;
        first[v] = true;
      } else {
        // Appending at the tail keeps the chain in index order. For positions A, B, A, A this
        // gives next[0] = 2 and next[2] = 3, with only vertices 0 and 1 marked first.
        next[tail[head[slot]]] = v;
        tail[head[slot]] = v;
      }
    }
  }

  static std::size_t Hash(const PositionKey& k) {
    std::uint64_t h = k[0] * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + k[1] * 0xBF58476D1CE4E5B9ull;
    h ^= (h >> 31) + k[2] * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

}  // namespace

// Every index must be below the vertex count, as none is checked. One or two indices left over
// after the last full triangle are ignored.
void Mesh::RecalculateNormals() {
  const std::size_t count = positions.size();
  std::vector<Vec3> faceSums(count, Vec3(0.0f));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    const Vec3 pa = positions[a], pb = positions[b], pc = positions[c];
    const Vec3 n = glm::cross(pb - pa, pc - pa);
    const float twiceArea = glm::length(n);
    // A triangle without area has no direction to contribute, and the division below would fail on
    // it.
    if (twiceArea == 0.0f) continue;
    // Weighted by the corner angle, so how a surface is split into triangles does not tilt it.
    const Vec3 unit = n / twiceArea;
    // The cross product's length and the dot product are the sine and cosine of the corner scaled
    // alike, so atan2 gives the angle without normalising. A square's corner weighs 90 degrees
    // whole, or 45 + 45 when the diagonal splits it.
    const float angleA = std::atan2(twiceArea, glm::dot(pb - pa, pc - pa));
    const float angleB = std::atan2(twiceArea, glm::dot(pc - pb, pa - pb));
    faceSums[a] += unit * angleA;
    faceSums[b] += unit * angleB;
    faceSums[c] += unit * std::max(PI - angleA - angleB, 0.0f);  // the corners of a triangle make half a turn
  }

  std::vector<PositionKey> keys(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = KeyOf(positions[i]);
  const PositionCopies copiesOf(keys);

  // Up is the starting value and stays for a vertex with no usable face and no copy that has one.
  normals.assign(count, Vec3(0.0f, 1.0f, 0.0f));
  std::vector<std::uint32_t> group;
  std::vector<std::size_t> root;
  std::vector<Vec3> directions, groupSums;
  // Follows links to the group's representative, shortening the path on the way so later searches
  // take fewer steps.
  const auto findRoot = [&root](std::size_t k) {
    while (root[k] != k) k = root[k] = root[root[k]];
    return k;
  };
  for (std::uint32_t v = 0; v < count; ++v) {
    // The whole chain is handled when its first copy comes up, so later copies are skipped.
    if (!copiesOf.first[v]) continue;
    if (copiesOf.next[v] == NO_VERTEX) {
      normals[v] = SafeNormalize(faceSums[v], normals[v]);
      continue;
    }
    group.clear();
    for (std::uint32_t c = v; c != NO_VERTEX; c = copiesOf.next[c]) group.push_back(c);
    const std::size_t copies = group.size();

    // Copies whose faces agree join, and so do chains of them: all the copies at a pole or a tip
    // end up in one group.
    root.resize(copies);
    std::iota(root.begin(), root.end(), std::size_t{0});
    directions.resize(copies);
    for (std::size_t k = 0; k < copies; ++k) directions[k] = SafeNormalize(faceSums[group[k]], Vec3(0.0f));
    // Compares each pair of copies. At a cube's corner the faces are 90 degrees apart, dot 0, and
    // stay separate; on an eight-sided cylinder they are 45 degrees apart, dot about 0.71, and
    // join. Directions at 0, 50 and 100 degrees form one group through the middle one.
    for (std::size_t a = 0; a < copies; ++a) {
      if (directions[a] == Vec3(0.0f)) continue;
      for (std::size_t b = a + 1; b < copies; ++b)
        if (glm::dot(directions[a], directions[b]) >= SMOOTH_COS) root[findRoot(b)] = findRoot(a);
    }
    groupSums.assign(copies, Vec3(0.0f));
    // Adds the angle-weighted sums rather than the unit directions, so a copy with more surface
    // around it counts for more. Entries that are not a group's root stay zero.
    for (std::size_t k = 0; k < copies; ++k) groupSums[findRoot(k)] += faceSums[group[k]];

    // A copy in no triangle takes the normal of the largest group here.
    std::size_t largest = 0;
    if (std::find(directions.begin(), directions.end(), Vec3(0.0f)) != directions.end())
      for (std::size_t k = 1; k < copies; ++k)
        if (glm::length(groupSums[k]) > glm::length(groupSums[largest])) largest = k;
    for (std::size_t k = 0; k < copies; ++k) {
      const std::size_t at = directions[k] == Vec3(0.0f) ? largest : findRoot(k);
      normals[group[k]] = SafeNormalize(groupSums[at], normals[group[k]]);
    }
  }
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    // The scan below starts from the first vertex, so an empty mesh gets a zero box instead.
    bounds = Bounds{};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

int Mesh::AddBlendShape(std::string shapeName, std::span<const Vec3> deltaPositions,
                        std::span<const Vec3> deltaNormals) {
  if (deltaPositions.size() != VertexCount() || (!deltaNormals.empty() && deltaNormals.size() != VertexCount()))
    throw std::invalid_argument("blend shape '" + shapeName + "' needs one delta per vertex");
  BlendShape shape;
  shape.name = std::move(shapeName);
  const Vec3 zero(0.0f);
  for (std::size_t v = 0; v < deltaPositions.size(); ++v) {
    const Vec3 dn = deltaNormals.empty() ? zero : deltaNormals[v];
    // Drops a vertex only when both deltas are exactly zero. One that moves in position alone
    // still stores its zero normal delta, which keeps the arrays parallel.
    if (deltaPositions[v] == zero && dn == zero) continue;
    shape.vertices.push_back(static_cast<std::uint32_t>(v));
    shape.deltaPositions.push_back(deltaPositions[v]);
    if (!deltaNormals.empty()) shape.deltaNormals.push_back(dn);
  }
  return AddBlendShape(std::move(shape));
}

int Mesh::AddBlendShape(BlendShape shape) {
  const std::size_t n = shape.vertices.size();
  const bool sizesMatch =
      shape.deltaPositions.size() == n && (shape.deltaNormals.empty() || shape.deltaNormals.size() == n);
  // Looks for a neighbour pair that does not rise, so duplicates fail too: {1, 4, 4} is rejected.
  const bool ascending =
      std::adjacent_find(shape.vertices.begin(), shape.vertices.end(), std::greater_equal<>()) == shape.vertices.end();
  // Checking the last index is enough once the list is known to ascend.
  const bool inRange = n == 0 || shape.vertices.back() < VertexCount();
  if (!sizesMatch || !ascending || !inRange)
    throw std::invalid_argument("blend shape '" + shape.name + "' has mismatched or unordered vertices");

  MarkChanged();
  const int existing = BlendShapeIndex(shape.name);
  if (existing >= 0) {
    // Replacing in place keeps the index, so weights passed to Blend by position still match their
    // shapes.
    blendShapes[static_cast<std::size_t>(existing)] = std::move(shape);
    return existing;
  }
  blendShapes.push_back(std::move(shape));
  return BlendShapeCount() - 1;
}

int Mesh::BlendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

void Mesh::ClearBlendShapes() {
  blendShapes.clear();
  MarkChanged();
}

void Mesh::Blend(std::span<const float> weights0to100, std::vector<Vec3>& outPositions,
                 std::vector<Vec3>& outNormals) const {
  // The outputs must not be the mesh's own arrays, because a vector cannot be assigned from its
  // own range. Shapes were checked against the vertex count when added, so `positions` must not
  // shrink below their indices.
  outPositions.assign(positions.begin(), positions.end());
  // Without one normal per position there is nothing to blend, and the output normals come back
  // empty.
  const bool withNormals = normals.size() == positions.size();
  if (withNormals) outNormals.assign(normals.begin(), normals.end());
  else outNormals.clear();

  const std::size_t shapeCount = std::min(blendShapes.size(), weights0to100.size());
  bool normalsMoved = false;
  for (std::size_t s = 0; s < shapeCount; ++s) {
    if (weights0to100[s] == 0.0f) continue;
    // Weight 50 gives 0.5, so a delta of (0, 2, 0) moves its vertex by 1. Weights are not clamped:
    // 150 overshoots to 1.5.
    const float k = weights0to100[s] * 0.01f;
    const BlendShape& shape = blendShapes[s];
    const std::size_t n = shape.vertices.size();
    for (std::size_t j = 0; j < n; ++j) outPositions[shape.vertices[j]] += shape.deltaPositions[j] * k;
    if (withNormals && !shape.deltaNormals.empty()) {
      for (std::size_t j = 0; j < n; ++j) outNormals[shape.vertices[j]] += shape.deltaNormals[j] * k;
      normalsMoved = true;
    }
  }
  if (!normalsMoved) return;

  // A second pass, after every shape has been added; normalising twice changes nothing.
  for (std::size_t s = 0; s < shapeCount; ++s) {
    const BlendShape& shape = blendShapes[s];
    if (weights0to100[s] == 0.0f || shape.deltaNormals.empty()) continue;
    // If the deltas cancel a normal to zero, the base normal is used.
    for (const std::uint32_t v : shape.vertices) outNormals[v] = SafeNormalize(outNormals[v], normals[v]);
  }
}

}  // namespace engine
