/*
 * Tests the blend shapes that shaping adds to a mesh: slits, swellings, collapses and shapes given
 * by a function. The pattern is to build a flat sheet or a sphere, add a shape, blend it at some
 * weight and compare the result with the unblended positions vertex by vertex. The expected values
 * follow from the distance to the shape's segment, path or centre. The sheet's grid step of 0.05
 * matters, as several tests name points that must fall on a vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"

namespace {

using content::MeshFactory;
using content::MeshShaping;
using engine::Mesh;
using engine::Vec3;

// Projects p onto the line and clamps to the ends. From (0,0,0) to (2,0,0), the point (3,0,0)
// gives t = 1.5, clamped to 1, and so a distance of 1. The ends must differ, because their squared
// distance is the divisor.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

// A 2 x 2 sheet facing +y with vertices every 0.05.
Mesh Sheet() { return MeshFactory::Plane(2.0f, 2.0f, 40, 40); }

// Blends one shape alone, with the others at weight 0. Weights are in percent, 100 being the full
// shape. The result keeps the vertex order, so it can be compared with mesh.positions by index.
std::vector<Vec3> BlendPositions(const Mesh& mesh, int shape, float weight) {
  std::vector<float> weights(static_cast<std::size_t>(mesh.BlendShapeCount()), 0.0f);
  weights[static_cast<std::size_t>(shape)] = weight;
  std::vector<Vec3> positions, normals;
  mesh.Blend(weights, positions, normals);
  return positions;
}

TEST(MeshShaping, SlitMovesOnlyVerticesNearItsSegment) {
  Mesh mesh = Sheet();
  const Vec3 start(-0.5f, 0, 0), end(0.5f, 0, 0);
  const float width = 0.12f, depth = 0.05f;
  const int shape = MeshShaping::AddSlit(mesh, "Slit", start, end, width, depth);
  const std::vector<Vec3> opened = BlendPositions(mesh, shape, 100.0f);

  int moved = 0;
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 delta = opened[v] - mesh.positions[v];
    // Exact comparison: a vertex outside the slit must not shift even by a rounding error.
    if (delta == Vec3(0)) continue;
    ++moved;
    EXPECT_LT(DistanceToSegment(mesh.positions[v], start, end), width) << "vertex " << v;
    EXPECT_LE(delta.y, 0.0f);  // into the surface, never out of it
  }
  EXPECT_GT(moved, 0);
  // The sheet has 41 x 41 = 1681 vertices, so fewer than 168 may move.
  EXPECT_LT(moved, static_cast<int>(mesh.VertexCount()) / 10);
}

TEST(MeshShaping, SlitSinksFullyInTheMiddleAndNotAtTheEnds) {
  Mesh mesh = Sheet();
  const int shape = MeshShaping::AddSlit(mesh, "Slit", Vec3(-0.5f, 0, 0), Vec3(0.5f, 0, 0), 0.12f, 0.05f);
  // The places are multiples of the grid step, so there is a vertex at each. Half the weight gives
  // half the depth.
  const struct {
    Vec3 at;
    float weight;
    float y;
  } cases[] = {
      {Vec3(0, 0, 0), 100, -0.05f},  // on the line, far from both ends
      {Vec3(0, 0, 0), 50, -0.025f},   {Vec3(0, 0, 0), 0, 0.0f}, {Vec3(0.5f, 0, 0), 100, 0.0f},  // the end closes
      {Vec3(-0.6f, 0, 0), 100, 0.0f},                                                           // past the end
      {Vec3(0, 0, 0.15f), 100, 0.0f},                                                           // beyond the width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " at " << c.weight);
    const std::vector<Vec3> blended = BlendPositions(mesh, shape, c.weight);
    bool found = false;
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
      if (glm::distance(mesh.positions[v], c.at) > 1e-5f) continue;
      found = true;
      EXPECT_NEAR(blended[v].y, c.y, 1e-6f);
    }
    // Without this, a place that missed the grid would pass with nothing checked.
    EXPECT_TRUE(found);
  }
}

TEST(MeshShaping, SlitOnARoundBodyFollowsTheSkinBetweenItsEnds) {
  // The straight line between two points on a sphere runs below the skin in its middle.
  Mesh mesh = MeshFactory::Sphere(0.5f, 64, 32);
  // Both ends lie on the sphere. Halfway between them the straight line is about 0.447 from the
  // centre, 0.053 below the skin. That is more than the slit's width of 0.05, so measuring to the
  // straight line would leave the front vertex unmoved.
  const Vec3 start = 0.5f * glm::normalize(Vec3(-0.5f, 0, -1)), end = 0.5f * glm::normalize(Vec3(0.5f, 0, -1));
  const int shape = MeshShaping::AddSlit(mesh, "Slit", start, end, 0.05f, 0.03f);
  const std::vector<Vec3> opened = BlendPositions(mesh, shape, 100.0f);
  // Finds the vertices nearest to the front and back of the sphere; vertex 0 serves as the first
  // candidate.
  std::size_t front = 0, back = 0;
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    if (glm::distance(mesh.positions[v], Vec3(0, 0, -0.5f)) < glm::distance(mesh.positions[front], Vec3(0, 0, -0.5f)))
      front = v;
    if (glm::distance(mesh.positions[v], Vec3(0, 0, 0.5f)) < glm::distance(mesh.positions[back], Vec3(0, 0, 0.5f)))
      back = v;
  }
  // The front vertex sinks by the full depth towards the centre, to 0.47.
  EXPECT_NEAR(glm::length(opened[front]), 0.5f - 0.03f, 1e-4f);
  EXPECT_EQ(opened[back], mesh.positions[back]);
}

TEST(MeshShaping, SlitLipsPartWithoutCrossing) {
  Mesh mesh = Sheet();
  const int shape = MeshShaping::AddSlit(mesh, "Slit", Vec3(-0.5f, 0, 0), Vec3(0.5f, 0, 0), 0.12f, 0.05f);
  const std::vector<Vec3> opened = BlendPositions(mesh, shape, 100.0f);
  // Along the column x = 0 the vertices move away from the line and keep their order.
  std::vector<std::pair<float, float>> column;  // (z before, z after)
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v)
    if (std::abs(mesh.positions[v].x) < 1e-5f) column.emplace_back(mesh.positions[v].z, opened[v].z);
  // Sorted by the place before blending, so a drop in the second value would mean that two
  // vertices changed places and the surface folded over itself.
  std::sort(column.begin(), column.end());
  for (std::size_t k = 1; k < column.size(); ++k) EXPECT_GT(column[k].second, column[k - 1].second);
  for (const auto& [before, after] : column) EXPECT_GE(std::abs(after), std::abs(before) - 1e-6f);
}

TEST(MeshShaping, SwellingRisesAlongTheNormalAndFadesAtItsRadius) {
  Mesh mesh = MeshFactory::Sphere(0.5f, 32, 16);
  const Vec3 top(0, 0.5f, 0);
  const int shape = MeshShaping::AddSwelling(mesh, "Bump", top, 0.2f, 0.1f);
  for (const float weight : {0.0f, 50.0f, 100.0f}) {
    const std::vector<Vec3> swollen = BlendPositions(mesh, shape, weight);
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
      const float d = glm::distance(mesh.positions[v], top);
      const Vec3 delta = swollen[v] - mesh.positions[v];
      // Three zones: from the radius outwards nothing may move at all, the top rises by the full
      // height times the weight, and in between only the direction is checked.
      if (d >= 0.2f) {
        ASSERT_EQ(delta, Vec3(0)) << "vertex " << v;
      } else if (d < 1e-6f) {
        EXPECT_NEAR(delta.y, 0.1f * weight / 100.0f, 1e-6f);
      } else {
        EXPECT_GE(glm::dot(delta, mesh.normals[v]), 0.0f);
      }
    }
  }
}

TEST(MeshShaping, SwellingTiltsTheNormalsOnItsFlanks) {
  Mesh mesh = Sheet();
  const int shape = MeshShaping::AddSwelling(mesh, "Bump", Vec3(0), 0.3f, 0.1f);
  std::vector<Vec3> positions, normals;
  const float full[] = {100.0f};
  mesh.Blend(full, positions, normals);
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.positions[v];
    // Takes the slope on the +x side. The height falls as x grows there, so the normal must lean
    // towards +x.
    if (std::abs(p.z) < 1e-5f && p.x > 0.1f && p.x < 0.2f) {
      EXPECT_GT(normals[v].x, 0.05f);  // leans away from the top
    }
    if (glm::length(p) > 0.5f) {
      ASSERT_EQ(normals[v], Vec3(0, 1, 0));
    }
  }
  // Neighbours of moved vertices, one grid step past the radius, change normal; nothing further does.
  const float reach = 0.3f + 0.05f * std::sqrt(2.0f) + 1e-4f;
  // The diagonal of a grid cell is about 0.071, which puts the limit at about 0.371. The list
  // holds vertices whose normal alone changes, so it reaches past the radius.
  for (const std::uint32_t v : mesh.GetBlendShape(shape).vertices) EXPECT_LT(glm::length(mesh.positions[v]), reach);
}

TEST(MeshShaping, CollapsePullsVerticesOntoThePath) {
  Mesh mesh = Sheet();
  const std::vector<Vec3> path = {Vec3(-0.4f, 0, 0), Vec3(0, 0, 0.1f), Vec3(0.4f, 0, 0)};
  const float radius = 0.15f;
  const int shape = MeshShaping::AddCollapse(mesh, "Close", path, radius);
  const std::vector<Vec3> closed = BlendPositions(mesh, shape, 100.0f);
  const auto toPath = [&](Vec3 p) {
    return std::min(DistanceToSegment(p, path[0], path[1]), DistanceToSegment(p, path[1], path[2]));
  };
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const float before = toPath(mesh.positions[v]);
    if (before >= radius) {
      ASSERT_EQ(closed[v], mesh.positions[v]);
    } else {
      EXPECT_LE(toPath(closed[v]), before + 1e-6f);
      // Close to the path the pull must be nearly complete, leaving less than a tenth of the
      // distance; farther out it is enough that no vertex ends up farther away.
      if (before < 0.03f) {
        EXPECT_LT(toPath(closed[v]), 0.1f * before + 1e-6f);
      }
    }
  }
  // An empty path still adds a shape, the second one with index 1, but it moves no vertex.
  EXPECT_EQ(MeshShaping::AddCollapse(mesh, "Nothing", {}, radius), 1);
  EXPECT_TRUE(mesh.GetBlendShape(1).vertices.empty());
}

TEST(MeshShaping, FunctionShapesKeepOnlyTheVerticesTheyMove) {
  // 101 columns by 100 rows make 10100 vertices, so the limit of a hundredth below is 101.
  Mesh mesh = MeshFactory::Sphere(0.5f, 100, 99);
  ASSERT_GT(mesh.VertexCount(), 10000u);
  const int none = MeshShaping::AddShapeByFunction(mesh, "None", [](Vec3, Vec3) { return Vec3(0); });
  EXPECT_TRUE(mesh.GetBlendShape(none).vertices.empty());

  const int slit = MeshShaping::AddSlit(mesh, "Slit", Vec3(-0.1f, 0, -0.49f), Vec3(0.1f, 0, -0.49f), 0.03f, 0.02f);
  EXPECT_LT(mesh.GetBlendShape(slit).vertices.size(), mesh.VertexCount() / 100);
  EXPECT_EQ(mesh.BlendShapeIndex("Slit"), slit);
}

}  // namespace
