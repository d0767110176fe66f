/*
 * Answers ray casts against a copied triangle mesh. The constructor gathers each triangle's box
 * and centroid, BuildNode sorts them into a binary tree of boxes, and the resulting order is
 * stored so that leaves can name their triangles as a range. Raycast walks that tree and tests
 * triangles with HitTriangle, while Front, Side and Under choose a ray and hand it to Raycast. The
 * tree is built once, so a mesh edited later needs a new projector.
 */
#include "content/patients/SurfaceProjector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

constexpr int LEAF_SIZE = 4;
constexpr float REACH = 10.0f;  // how far outside the body the front and side rays start

// Intersects the ray's stretch from 0 to best with the box, one axis at a time. A box spanning 2
// to 4 along the ray is entered when best is 9 but skipped when best is 1.5, which prunes boxes
// behind the nearest hit so far.
bool HitBox(Vec3 min, Vec3 max, Vec3 origin, Vec3 inverse, float best) {
  float near = 0.0f, far = best;
  for (int a = 0; a < 3; ++a) {
    float t0 = (min[a] - origin[a]) * inverse[a], t1 = (max[a] - origin[a]) * inverse[a];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

}  // namespace

SurfaceProjector::SurfaceProjector(const engine::Mesh& mesh, int triangleCount)
    : positions_(mesh.positions), normals_(mesh.normals) {
  const std::size_t count = triangleCount < 0 ? mesh.TriangleCount()
                                              : std::min(mesh.TriangleCount(), static_cast<std::size_t>(triangleCount));
  indices_.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(count * 3));
  // Raycast indexes normals by vertex, so a mesh without a matching set gets upward ones.
  if (normals_.size() != positions_.size()) normals_.assign(positions_.size(), Vec3(0.0f, 1.0f, 0.0f));

  Boxes boxes;
  boxes.items.resize(count);
  boxes.min.resize(count);
  boxes.max.resize(count);
  for (std::size_t t = 0; t < count; ++t) {
    const Vec3 a = positions_[indices_[t * 3]], b = positions_[indices_[t * 3 + 1]],
               c = positions_[indices_[t * 3 + 2]];
    boxes.items[t] = {(a + b + c) / 3.0f, static_cast<int>(t)};
    boxes.min[t] = glm::min(glm::min(a, b), c);
    boxes.max[t] = glm::max(glm::max(a, b), c);
  }
  if (count > 0) BuildNode(0, static_cast<int>(count), boxes);
  order_.resize(count);
  // Copied after the build, because the splits keep permuting the items that the leaf ranges refer
  // to.
  for (std::size_t k = 0; k < count; ++k) order_[k] = boxes.items[k].triangle;
  if (!nodes_.empty()) {
    min_ = nodes_[0].min;
    max_ = nodes_[0].max;
  }
}

// The triangles are split at the median centroid along the longest axis of their centroids.
// Splitting (centroid, triangle) pairs in place keeps the centroids at hand for the next split.
int SurfaceProjector::BuildNode(int first, int count, Boxes& boxes) {
  // Nodes are addressed by index, since push_back in the recursive calls may move the vector and
  // leave a reference dangling. Pushing before recursing also makes the root node 0.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  if (count <= LEAF_SIZE) {
    Vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    for (int k = first; k < first + count; ++k) {
      const auto t = static_cast<std::size_t>(boxes.items[static_cast<std::size_t>(k)].triangle);
      min = glm::min(min, boxes.min[t]);
      max = glm::max(max, boxes.max[t]);
    }
    Node& leaf = nodes_[static_cast<std::size_t>(index)];
    leaf.min = min;
    leaf.max = max;
    leaf.first = first;
    leaf.count = count;
    return index;
  }
  Vec3 cmin(std::numeric_limits<float>::max()), cmax(-std::numeric_limits<float>::max());
  for (int k = first; k < first + count; ++k) {
    const Vec3 c = boxes.items[static_cast<std::size_t>(k)].centroid;
    cmin = glm::min(cmin, c);
    cmax = glm::max(cmax, c);
  }
  const Vec3 extent = cmax - cmin;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  const auto begin = boxes.items.begin() + first, middle = begin + count / 2, end = begin + count;
  // Cutting by count and not by position ends the recursion even when all centroids coincide. Ten
  // triangles become 5 and 5, then each 5 becomes 2 and 3, which are leaves.
  std::nth_element(begin, middle, end,
                   [axis](const Boxes::Item& a, const Boxes::Item& b) { return a.centroid[axis] < b.centroid[axis]; });
  const int left = BuildNode(first, count / 2, boxes);
  const int right = BuildNode(first + count / 2, count - count / 2, boxes);
  // A node's box is the union of its children's, which hold all its triangles.
  Node& node = nodes_[static_cast<std::size_t>(index)];
  node.min = glm::min(nodes_[static_cast<std::size_t>(left)].min, nodes_[static_cast<std::size_t>(right)].min);
  node.max = glm::max(nodes_[static_cast<std::size_t>(left)].max, nodes_[static_cast<std::size_t>(right)].max);
  node.left = left;
  node.right = right;
  return index;
}

// Möller–Trumbore test: u and v are the weights of corners b and c, and both faces count because
// det may have either sign. For corners (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25,0.25,-1)
// along +z, it gives u = v = 0.25, distance 1 and weights (0.5, 0.25, 0.25).
bool SurfaceProjector::HitTriangle(int t, Vec3 origin, Vec3 direction, float& distance, Vec3& bary) const {
  const std::size_t base = static_cast<std::size_t>(t) * 3;
  const Vec3 a = positions_[indices_[base]], b = positions_[indices_[base + 1]], c = positions_[indices_[base + 2]];
  const Vec3 ab = b - a, ac = c - a;
  const Vec3 p = glm::cross(direction, ac);
  const float det = glm::dot(ab, p);
  // Near zero, the ray runs along the triangle's plane or the triangle has no area, and the
  // division below would blow up.
  if (std::abs(det) < 1e-12f) return false;
  const float inverse = 1.0f / det;
  const Vec3 s = origin - a;
  const float u = glm::dot(s, p) * inverse;
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = glm::cross(s, ab);
  const float v = glm::dot(direction, q) * inverse;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float d = glm::dot(ac, q) * inverse;
  if (d < 0.0f) return false;
  distance = d;
  bary = Vec3(1.0f - u - v, u, v);
  return true;
}

std::optional<SurfaceHit> SurfaceProjector::Raycast(Vec3 origin, Vec3 direction) const {
  if (nodes_.empty()) return std::nullopt;
  // With unit length, distances come out in mesh units. A zero direction cannot be normalized and
  // must not be passed.
  direction = glm::normalize(direction);
  const Vec3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
  SurfaceHit best;
  best.distance = std::numeric_limits<float>::max();
  // Each inner node swaps one entry for two, so the stack grows by at most one per level, and
  // halving an int's worth of triangles takes about 30 levels.
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!HitBox(node.min, node.max, origin, inverse, best.distance)) continue;
    if (node.left < 0) {
      for (int k = node.first; k < node.first + node.count; ++k) {
        const int t = order_[static_cast<std::size_t>(k)];
        float distance = 0.0f;
        Vec3 bary(0.0f);
        if (HitTriangle(t, origin, direction, distance, bary) && distance < best.distance) {
          best.distance = distance;
          best.triangle = t;
          best.barycentric = bary;
        }
      }
      continue;
    }
    stack[top++] = node.left;
    stack[top++] = node.right;
  }
  if (best.triangle < 0) return std::nullopt;
  best.point = origin + direction * best.distance;
  Vec3 normal(0.0f);
  for (int c = 0; c < 3; ++c) normal += normals_[CornerIndex(best.triangle, c)] * best.barycentric[c];
  // Opposing vertex normals can cancel out; facing back along the ray then still gives a unit
  // normal.
  best.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -direction;
  return best;
}

std::optional<SurfaceHit> SurfaceProjector::Front(Vec2 xy) const {
  return Raycast(Vec3(xy.x, xy.y, min_.z - REACH), Vec3(0.0f, 0.0f, 1.0f));
}

std::optional<SurfaceHit> SurfaceProjector::Side(float side, float y, float z) const {
  // A side of 0 counts as -x.
  const float x = side > 0.0f ? max_.x + REACH : min_.x - REACH;
  return Raycast(Vec3(x, y, z), Vec3(side > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f));
}

std::optional<SurfaceHit> SurfaceProjector::Under(Vec3 point, Vec3 normal) const {
  const Vec3 n = glm::normalize(normal);
  // Starts a little outside, so a point that sits just under the skin still finds it.
  return Raycast(point + n * 0.25f, -n);
}

std::uint32_t SurfaceProjector::CornerIndex(int triangle, int corner) const {
  return indices_[static_cast<std::size_t>(triangle) * 3 + static_cast<std::size_t>(corner)];
}

}  // namespace content
