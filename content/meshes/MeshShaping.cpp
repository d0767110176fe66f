#include "content/meshes/MeshShaping.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

struct ClosestPoint {
  Vec3 point;
  float along;  // distance along the path from its start
};

ClosestPoint ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float lengthSq = glm::dot(ab, ab);
  const float t = lengthSq > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return {a + ab * t, t * std::sqrt(lengthSq)};
}

Vec3 ClosestOnPath(Vec3 p, std::span<const Vec3> path) {
  Vec3 best = path[0];
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const Vec3 c = ClosestOnSegment(p, path[k], path[k + 1]).point;
    if (glm::distance(p, c) < glm::distance(p, best)) best = c;
  }
  return best;
}

// 1 at x = 0 easing to 0 at x = 1, flat at both ends.
float Falloff(float x) {
  const float s = 1.0f - x * x;
  return s * s;
}

}  // namespace

int MeshShaping::AddShapeFromDeltas(Mesh& mesh, std::string name, std::span<const Vec3> deltaPositions) {
  if (deltaPositions.size() != mesh.VertexCount())
    throw std::invalid_argument("shape '" + name + "' needs one delta per vertex");

  // Normals of the surface before and after, found the same way, so untouched vertices differ by
  // exactly zero and stay out of the shape.
  Mesh before;
  before.positions = mesh.positions;
  before.indices = mesh.indices;
  Mesh after = before;
  for (std::size_t v = 0; v < deltaPositions.size(); ++v) after.positions[v] += deltaPositions[v];
  before.RecalculateNormals();
  after.RecalculateNormals();

  std::vector<Vec3> deltaNormals(mesh.VertexCount());
  for (std::size_t v = 0; v < deltaNormals.size(); ++v) deltaNormals[v] = after.normals[v] - before.normals[v];
  return mesh.AddBlendShape(std::move(name), deltaPositions, deltaNormals);
}

int MeshShaping::AddShapeByFunction(Mesh& mesh, std::string name, const DeltaFunction& delta) {
  const bool hasNormals = mesh.normals.size() == mesh.VertexCount();
  std::vector<Vec3> deltas(mesh.VertexCount());
  for (std::size_t v = 0; v < deltas.size(); ++v)
    deltas[v] = delta(mesh.positions[v], hasNormals ? mesh.normals[v] : Vec3(0.0f));
  return AddShapeFromDeltas(mesh, std::move(name), deltas);
}

int MeshShaping::AddSlit(Mesh& mesh, std::string name, Vec3 start, Vec3 end, float width, float depth) {
  const float length = glm::distance(start, end);
  return AddShapeByFunction(mesh, std::move(name), [=](Vec3 p, Vec3 n) {
    const ClosestPoint c = ClosestOnSegment(p, start, end);
    // Measured across the surface: on a round body the straight line runs below the skin in
    // its middle. Far below it is the other side of the body.
    const Vec3 offset = p - c.point;
    const float below = std::abs(glm::dot(n, offset));
    const Vec3 sideways = offset - n * glm::dot(n, offset);
    const float x = glm::length(sideways) / width;
    if (!(x < 1.0f) || below > width + 0.25f * length) return Vec3(0.0f);
    // Narrows over one width at each end, so the groove closes where the line stops.
    const float ends = engine::SmoothStep(0.0f, 1.0f, std::min(c.along, length - c.along) / width);
    const Vec3 sink = -n * (depth * Falloff(x));
    // x (1 - x)^2 peaks at x = 1/3; scaled so the lips part by a quarter width there. Vertices
    // keep their order across the groove.
    const float sidewaysLength = glm::length(sideways);
    const Vec3 part = sidewaysLength > 1e-6f * width
                          ? sideways / sidewaysLength * (width * 1.6875f * x * (1.0f - x) * (1.0f - x))
                          : Vec3(0.0f);
    return (sink + part) * ends;
  });
}

int MeshShaping::AddSwelling(Mesh& mesh, std::string name, Vec3 center, float radius, float height) {
  return AddShapeByFunction(mesh, std::move(name), [=](Vec3 p, Vec3 n) {
    const float x = glm::distance(p, center) / radius;
    return x < 1.0f ? n * (height * Falloff(x)) : Vec3(0.0f);
  });
}

int MeshShaping::AddCollapse(Mesh& mesh, std::string name, std::span<const Vec3> path, float radius, float strength) {
  const std::vector<Vec3> points(path.begin(), path.end());
  float length = 0.0f;
  for (std::size_t k = 1; k < points.size(); ++k) length += glm::distance(points[k - 1], points[k]);
  return AddShapeByFunction(mesh, std::move(name), [&points, radius, strength, length](Vec3 p, Vec3 n) {
    if (points.empty()) return Vec3(0.0f);
    // Across the surface, as for the slit, so a wound closes instead of sinking.
    const Vec3 offset = p - ClosestOnPath(p, points);
    const Vec3 sideways = offset - n * glm::dot(n, offset);
    const float x = glm::length(sideways) / radius;
    if (!(x < 1.0f) || std::abs(glm::dot(n, offset)) > radius + 0.25f * length) return Vec3(0.0f);
    return -sideways * (strength * Falloff(x));
  });
}

}  // namespace content
