#include "content/patients/SurfaceProjector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

constexpr int LEAF_SIZE = 4;
constexpr float REACH = 10.0f;  // how far outside the body the front and side rays start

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
  if (normals_.size() != positions_.size()) normals_.assign(positions_.size(), Vec3(0.0f, 1.0f, 0.0f));

  std::vector<Vec3> centroids(count);
  for (std::size_t t = 0; t < count; ++t)
    centroids[t] =
        (positions_[indices_[t * 3]] + positions_[indices_[t * 3 + 1]] + positions_[indices_[t * 3 + 2]]) / 3.0f;
  order_.resize(count);
  std::iota(order_.begin(), order_.end(), 0);
  if (count > 0) BuildNode(0, static_cast<int>(count), centroids);
  if (!nodes_.empty()) {
    min_ = nodes_[0].min;
    max_ = nodes_[0].max;
  }
}

int SurfaceProjector::BuildNode(int first, int count, const std::vector<Vec3>& centroids) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  Vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  Vec3 cmin = min, cmax = max;
  for (int k = first; k < first + count; ++k) {
    const int t = order_[static_cast<std::size_t>(k)];
    for (int c = 0; c < 3; ++c) {
      const Vec3 p = positions_[indices_[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(c)]];
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
    cmin = glm::min(cmin, centroids[static_cast<std::size_t>(t)]);
    cmax = glm::max(cmax, centroids[static_cast<std::size_t>(t)]);
  }
  nodes_[static_cast<std::size_t>(index)].min = min;
  nodes_[static_cast<std::size_t>(index)].max = max;
  if (count <= LEAF_SIZE) {
    nodes_[static_cast<std::size_t>(index)].first = first;
    nodes_[static_cast<std::size_t>(index)].count = count;
    return index;
  }
  const Vec3 extent = cmax - cmin;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  const auto begin = order_.begin() + first, middle = begin + count / 2, end = begin + count;
  std::nth_element(begin, middle, end, [&](int a, int b) {
    return centroids[static_cast<std::size_t>(a)][axis] < centroids[static_cast<std::size_t>(b)][axis];
  });
  const int left = BuildNode(first, count / 2, centroids);
  const int right = BuildNode(first + count / 2, count - count / 2, centroids);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

bool SurfaceProjector::HitTriangle(int t, Vec3 origin, Vec3 direction, float& distance, Vec3& bary) const {
  const std::size_t base = static_cast<std::size_t>(t) * 3;
  const Vec3 a = positions_[indices_[base]], b = positions_[indices_[base + 1]], c = positions_[indices_[base + 2]];
  const Vec3 ab = b - a, ac = c - a;
  const Vec3 p = glm::cross(direction, ac);
  const float det = glm::dot(ab, p);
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
  direction = glm::normalize(direction);
  const Vec3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
  SurfaceHit best;
  best.distance = std::numeric_limits<float>::max();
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
  best.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -direction;
  return best;
}

std::optional<SurfaceHit> SurfaceProjector::Front(Vec2 xy) const {
  return Raycast(Vec3(xy.x, xy.y, min_.z - REACH), Vec3(0.0f, 0.0f, 1.0f));
}

std::optional<SurfaceHit> SurfaceProjector::Side(float side, float y, float z) const {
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
