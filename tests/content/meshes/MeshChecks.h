/*
 * Supplies the checks that the mesh tests run on built meshes: matching array lengths, winding,
 * bounds, texture overlap and the smoothness of doubled vertices. The first three return a gtest
 * AssertionResult whose message names the first fault found, while the last two return a number
 * for the caller to judge. WellFormed is the one that tests array lengths and index range; the
 * others index straight into the arrays, so they count on a mesh that would pass it.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace meshchecks {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

inline testing::AssertionResult WellFormed(const Mesh& mesh) {
  const std::size_t n = mesh.VertexCount();
  if (n == 0 || mesh.indices.empty()) return testing::AssertionFailure() << "empty";
  // The positions set the count; the loops here and in the other checks use one vertex number for
  // the parallel arrays.
  if (mesh.normals.size() != n || mesh.uvs.size() != n || mesh.colors.size() != n)
    return testing::AssertionFailure() << "vertex arrays differ in length";
  if (mesh.indices.size() % 3 != 0) return testing::AssertionFailure() << "indices not in threes";
  for (const std::uint32_t i : mesh.indices)
    if (i >= n) return testing::AssertionFailure() << "index " << i << " past " << n << " vertices";
  for (std::size_t v = 0; v < n; ++v) {
    const Vec2 uv = mesh.uvs[v];
    // Written as a negated "inside" test so that a NaN coordinate, for which every comparison is
    // false, is reported too.
    if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f))
      return testing::AssertionFailure() << "uv of vertex " << v << " outside 0..1: " << uv.x << "," << uv.y;
    if (std::abs(glm::length(mesh.normals[v]) - 1.0f) > 1e-4f)
      return testing::AssertionFailure() << "normal of vertex " << v << " not unit length";
  }
  return testing::AssertionSuccess();
}

// Every triangle's winding agrees with the normals at its corners.
inline testing::AssertionResult FacesOut(const Mesh& mesh) {
  // The cross product of two edges points to the side from which a, b, c run anticlockwise. Its
  // dot with the summed corner normals is positive when both look the same way. A triangle without
  // area gives 0 and is reported as well.
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    const Vec3 corners = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (!(glm::dot(face, corners) > 0.0f)) return testing::AssertionFailure() << "triangle " << t / 3 << " faces in";
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult BoundsFit(const Mesh& mesh) {
  // Starts from the first position, so the mesh must have at least one vertex.
  Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
  for (const Vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (glm::length(mesh.bounds.Min() - lo) > 1e-5f || glm::length(mesh.bounds.Max() - hi) > 1e-5f)
    return testing::AssertionFailure() << "bounds do not match the positions";
  return testing::AssertionSuccess();
}

// Texels of a size x size texture covered by more than one triangle: each would be painted
// twice, in two places on the surface.
inline int OverlappingTexels(const Mesh& mesh, int size = 128) {
  std::vector<int> cover(static_cast<std::size_t>(size * size), 0);
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec2 a = mesh.uvs[mesh.indices[t]] * float(size), b = mesh.uvs[mesh.indices[t + 1]] * float(size),
               c = mesh.uvs[mesh.indices[t + 2]] * float(size);
    // Twice the signed area in texels; the sign depends on the winding in the texture.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A triangle with no area in the texture covers no texel, and dividing by its area below would
    // fail.
    if (std::abs(area) < 1e-9f) continue;
    // Clamped to the texture: a uv of 1 gives 128 at the default size, one past the last texel,
    // 127.
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))),
              x1 = std::min(size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))),
              y1 = std::min(size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
        // Barycentric weights of the texel's centre. Dividing by the signed area makes them
        // positive inside for either winding. With a (0,0), b (4,0), c (0,4) the area is 16, and
        // the centre (0.5, 0.5) gets 0.75, 0.125 and 0.125, so it is covered.
        const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
        const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
        const float w2 = 1.0f - w0 - w1;
        const float eps = 1e-4f;  // texels on a shared edge belong to neither
        if (w0 > eps && w1 > eps && w2 > eps) ++cover[static_cast<std::size_t>(y * size + x)];
      }
    }
  }
  return static_cast<int>(std::count_if(cover.begin(), cover.end(), [](int c) { return c > 1; }));
}

// Largest angle in degrees between the normals of vertices that share a position.
inline float WorstSeamAngle(const Mesh& mesh) {
  // Compares each pair of vertices, so the time grows with the square of their number. Positions
  // must match exactly, and a mesh without doubled positions gives 0.
  float worst = 0.0f;
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i)
    for (std::size_t j = i + 1; j < mesh.VertexCount(); ++j)
      if (mesh.positions[i] == mesh.positions[j])
        worst = std::max(worst, engine::Angle(mesh.normals[i], mesh.normals[j]));
  return worst;
}

}  // namespace meshchecks
