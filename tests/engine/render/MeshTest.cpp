/*
 * Checks the mesh's derived data and its blend shapes. Small hand-made meshes (a quad, a folded
 * ridge, a cone) show how normals follow the winding and how vertices at one position share a
 * normal. A version counter is checked to move on changes of data. The MeshBlend fixture holds a
 * quad with two shapes and blends them by weight into separate output arrays, leaving the base
 * mesh alone, and a random mesh compares that sparse blend with a plain loop over all vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/render/Mesh.h"

namespace {

using engine::BlendShape;
using engine::Mesh;
using engine::Vec3;

void ExpectVec(Vec3 actual, Vec3 expected, float eps = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Adds the quad a b c d (a-b and c-d its two long edges), wound to face cross(b - a, c - a).
void AddQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // Must be read before the insert below: it is the index of the first of the four new vertices.
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
  // The second triangle runs c, b, d so that it winds the same way as a, b, c. Listing it as b, c,
  // d would turn its face to the other side.
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

// A unit square in the xz plane facing +y, with flat normals.
Mesh FlatQuad() {
  Mesh mesh;
  AddQuad(mesh, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(1, 0, 1));
  mesh.normals.assign(4, Vec3(0, 1, 0));
  return mesh;
}

TEST(Mesh, RecalculateBoundsSpansThePositions) {
  Mesh mesh;
  mesh.positions = {Vec3(1, 2, 3), Vec3(-1, 0, 5), Vec3(0, 4, 4)};
  mesh.RecalculateBounds();
  ExpectVec(mesh.bounds.Min(), Vec3(-1, 0, 3));
  ExpectVec(mesh.bounds.Max(), Vec3(1, 4, 5));

  // With no positions there is no minimum to take, and the box must shrink to zero size instead of
  // keeping the old one.
  mesh.positions.clear();
  mesh.RecalculateBounds();
  ExpectVec(mesh.bounds.Size(), Vec3(0));
}

TEST(Mesh, RecalculateNormalsFollowsTheWinding) {
  Mesh mesh = FlatQuad();
  mesh.normals.clear();
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals.size(), 4u);
  for (const Vec3& n : mesh.normals) ExpectVec(n, Vec3(0, 1, 0));

  // Swapping two corners of each triangle turns 0 1 2, 2 1 3 into 0 2 1, 2 3 1 and so reverses
  // both faces. The old normals are still in place, so this also shows that they are replaced and
  // not added to.
  std::swap(mesh.indices[1], mesh.indices[2]);
  std::swap(mesh.indices[4], mesh.indices[5]);
  mesh.RecalculateNormals();
  for (const Vec3& n : mesh.normals) ExpectVec(n, Vec3(0, -1, 0));
}

// Two slopes meeting at a ridge along z, the ridge vertices doubled as at a UV seam.
Mesh Ridge(float foldDegrees) {
  // Each slope takes half the fold over a run of 1. A fold of 90 gives h = 1: both faces tilt by
  // 45 degrees and their normals lie 90 degrees apart.
  const float h = std::tan(0.5f * foldDegrees * engine::DEG2RAD);
  Mesh mesh;
  AddQuad(mesh, Vec3(-1, -h, 0), Vec3(-1, -h, 1), Vec3(0, 0, 0), Vec3(0, 0, 1));
  AddQuad(mesh, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, -h, 0), Vec3(1, -h, 1));
  return mesh;
}

TEST(Mesh, SeamCopiesShareANormalUnlessTheEdgeIsSharp) {
  // The cases place the limit between smooth and sharp somewhere above 50 and at or below 90
  // degrees, without fixing its exact value.
  const struct {
    float fold;
    bool smooth;
  } cases[] = {{0.0f, true}, {20.0f, true}, {50.0f, true}, {90.0f, false}, {120.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fold " << c.fold);
    Mesh mesh = Ridge(c.fold);
    mesh.RecalculateNormals();
    // Vertices 2 and 4 are the two copies of the ridge corner at the origin.
    if (c.smooth) {
      // The two face normals lean equally far to the left and to the right, so their sum points
      // straight up.
      ExpectVec(mesh.normals[2], Vec3(0, 1, 0));
      ExpectVec(mesh.normals[4], Vec3(0, 1, 0));
    } else {
      // Unshared, each copy keeps the lean of its own face: sin 45 is about 0.71 at a fold of 90,
      // and about 0.87 at 120. A shared normal would have x near 0.
      EXPECT_LT(mesh.normals[2].x, -0.5f);
      EXPECT_GT(mesh.normals[4].x, 0.5f);
    }
    // Corners away from the ridge keep their own face's normal.
    EXPECT_NEAR(mesh.normals[0].x, -std::sin(0.5f * c.fold * engine::DEG2RAD), 1e-5f);
  }
}

// A cone over the unit circle whose tip is copied once per side triangle, as at a pole, with
// the vertices listed in a shuffled order and some tip copies at -0 instead of 0.
Mesh ShuffledCone(int sides, unsigned seed) {
  Mesh cone;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2.0f * engine::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
    const auto base = static_cast<std::uint32_t>(cone.positions.size());
    // -0 and 0 compare equal but differ in their bits, so matching positions by raw bytes would
    // split the tip into two groups.
    const Vec3 tip = i % 2 ? Vec3(-0.0f, 1.0f, -0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // The rim corner at the larger angle comes first so that the faces point outward and up. The
    // other order would give tip normals of (0, -1, 0).
    cone.positions.insert(cone.positions.end(),
                          {tip, Vec3(std::cos(a1), 0.0f, std::sin(a1)), Vec3(std::cos(a0), 0.0f, std::sin(a0))});
    cone.indices.insert(cone.indices.end(), {base, base + 1, base + 2});
  }
  cone.positions.push_back(Vec3(0.0f, 1.0f, 0.0f));  // a tip copy in no triangle
  // place[v] is the new index of old vertex v. Positions and triangle indices both go through it,
  // so the order changes while the shape stays the same.
  std::vector<std::uint32_t> place(cone.positions.size());
  for (std::uint32_t v = 0; v < place.size(); ++v) place[v] = v;
  // The fixed seed makes a failing order repeatable.
  std::shuffle(place.begin(), place.end(), std::mt19937(seed));
  Mesh shuffled;
  shuffled.positions.resize(cone.positions.size());
  for (std::uint32_t v = 0; v < place.size(); ++v) shuffled.positions[place[v]] = cone.positions[v];
  for (const std::uint32_t i : cone.indices) shuffled.indices.push_back(place[i]);
  return shuffled;
}

TEST(Mesh, EveryCopyOfAPoleSharesOneNormalWhereverItIsListed) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    for (const int sides : {6, 9, 40}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", sides " << sides);
      Mesh cone = ShuffledCone(sides, seed);
      cone.RecalculateNormals();
      int tips = 0;
      for (std::size_t v = 0; v < cone.positions.size(); ++v) {
        // An exact comparison works because tips are written as 1.0f and rim corners as 0.0f, with
        // no arithmetic between.
        if (cone.positions[v].y != 1.0f) continue;
        ++tips;
        // With six sides, neighbouring faces lie about 44 degrees apart but opposite ones about
        // 98, more than the fold of 90 that counts as sharp at the ridge. All tip copies must
        // still agree, including the one that no triangle uses.
        ExpectVec(cone.normals[v], Vec3(0, 1, 0));
      }
      EXPECT_EQ(tips, sides + 1);
    }
  }
}

TEST(Mesh, VersionMovesWhenTheDataChanges) {
  Mesh mesh = FlatQuad();
  std::uint64_t last = mesh.version;
  // Moves the mark on with each call, so an answer covers just the steps since the previous call.
  const auto bumped = [&] {
    const bool moved = mesh.version > last;
    last = mesh.version;
    return moved;
  };
  mesh.RecalculateNormals();
  EXPECT_TRUE(bumped());
  mesh.AddBlendShape("Up", std::vector<Vec3>(4, Vec3(0, 1, 0)));
  EXPECT_TRUE(bumped());
  mesh.MarkChanged();
  EXPECT_TRUE(bumped());
  // Bounds are derived from the positions, so working them out again does not count as a change of
  // data.
  mesh.RecalculateBounds();
  EXPECT_FALSE(bumped());
}

// A quad with two shapes: "Lift" raises vertex 1, "Push" moves vertex 2 and tilts its normal.
class MeshBlend : public testing::Test {
 protected:
  void SetUp() override {
    mesh = FlatQuad();
    // Deltas are passed in dense form, one per vertex of the quad, with zeros where nothing moves.
    std::vector<Vec3> lift(4, Vec3(0)), push(4, Vec3(0)), pushNormals(4, Vec3(0));
    lift[1] = Vec3(0, 2, 0);
    push[2] = Vec3(1, 0, 0);
    pushNormals[2] = Vec3(1, -1, 0);  // (0,1,0) -> (1,0,0) at full weight
    mesh.AddBlendShape("Lift", lift);
    mesh.AddBlendShape("Push", push, pushNormals);
  }
  Mesh mesh;
  // The outputs are reused from one Blend call to the next, so anything left over from an earlier
  // case would show up in a later one.
  std::vector<Vec3> positions, normals;
};

TEST_F(MeshBlend, ShapesAreFoundByName) {
  EXPECT_EQ(mesh.BlendShapeCount(), 2);
  EXPECT_EQ(mesh.BlendShapeIndex("Lift"), 0);
  EXPECT_EQ(mesh.BlendShapeIndex("Push"), 1);
  // The match is by exact case, and -1 stands for not found.
  EXPECT_EQ(mesh.BlendShapeIndex("lift"), -1);
  EXPECT_EQ(mesh.BlendShapeIndex(""), -1);
}

TEST_F(MeshBlend, OnlyNonZeroDeltasAreStored) {
  const BlendShape& lift = mesh.GetBlendShape(0);
  // Of the four deltas passed in, one is not zero, so a single vertex index is kept. Its deltas
  // are stored in step with that list.
  EXPECT_EQ(lift.vertices, std::vector<std::uint32_t>{1});
  EXPECT_TRUE(lift.deltaNormals.empty());
  const BlendShape& push = mesh.GetBlendShape(1);
  EXPECT_EQ(push.vertices, std::vector<std::uint32_t>{2});
  ASSERT_EQ(push.deltaNormals.size(), 1u);
}

TEST_F(MeshBlend, ReplacingAShapeByNameKeepsItsIndex) {
  std::vector<Vec3> lower(4, Vec3(0));
  lower[3] = Vec3(0, -1, 0);
  // The returned index is the old one. Weights are matched to shapes by position, so a shape that
  // moved would pick up another's weight.
  EXPECT_EQ(mesh.AddBlendShape("Lift", lower), 0);
  EXPECT_EQ(mesh.BlendShapeCount(), 2);
  EXPECT_EQ(mesh.GetBlendShape(0).vertices, std::vector<std::uint32_t>{3});
}

TEST_F(MeshBlend, WeightMovesTheShapesVerticesInProportion) {
  // Weights are percentages of the delta of 2: 25 gives 0.5. They are not clamped, so -50 pushes
  // down by 1 and 150 overshoots to 3.
  const struct {
    float weight;
    float liftedY;
  } cases[] = {{0, 0}, {25, 0.5f}, {50, 1}, {100, 2}, {-50, -1}, {150, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight);
    const float weights[] = {c.weight, 0.0f};
    mesh.Blend(weights, positions, normals);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_FLOAT_EQ(positions[1].y, c.liftedY);
    // Everything else is the base mesh, bit for bit.
    for (std::size_t v : {0u, 2u, 3u}) EXPECT_EQ(positions[v], mesh.positions[v]);
    EXPECT_EQ(normals, mesh.normals);
  }
}

TEST_F(MeshBlend, NormalsBlendAndStayUnitLength) {
  const struct {
    float weight;
    // At 50 the sum is (0, 1, 0) + 0.5 * (1, -1, 0) = (0.5, 0.5, 0), about 0.71 long, so it has to
    // be brought back to unit length.
    Vec3 normal;
  } cases[] = {{0, Vec3(0, 1, 0)}, {50, glm::normalize(Vec3(1, 1, 0))}, {100, Vec3(1, 0, 0)}};
  for (const auto& c : cases) {
    const float weights[] = {0.0f, c.weight};
    mesh.Blend(weights, positions, normals);
    ExpectVec(positions[2], mesh.positions[2] + Vec3(c.weight / 100.0f, 0, 0));
    ExpectVec(normals[2], c.normal);
  }
}

TEST_F(MeshBlend, ShapesAddUpAndMissingWeightsCountAsZero) {
  std::vector<Vec3> alsoLift(4, Vec3(0));
  alsoLift[1] = Vec3(1, 0, 0);
  mesh.AddBlendShape("Lean", alsoLift);
  // Vertex 1 gets half of (0, 2, 0) and the whole of (1, 0, 0), together (1, 1, 0).
  const float weights[] = {50.0f, 0.0f, 100.0f};
  mesh.Blend(weights, positions, normals);
  ExpectVec(positions[1], mesh.positions[1] + Vec3(1, 1, 0));

  const float onlyFirst[] = {100.0f};
  mesh.Blend(onlyFirst, positions, normals);
  ExpectVec(positions[1], mesh.positions[1] + Vec3(0, 2, 0));
  // No weights at all must give the plain base positions, with nothing left from the blend before.
  mesh.Blend({}, positions, normals);
  EXPECT_EQ(positions, mesh.positions);
}

TEST_F(MeshBlend, BadShapesAreRefused) {
  EXPECT_THROW(mesh.AddBlendShape("Short", std::vector<Vec3>(3)), std::invalid_argument);
  EXPECT_THROW(mesh.AddBlendShape("Normals", std::vector<Vec3>(4), std::vector<Vec3>(2)), std::invalid_argument);
  // Sparse shapes must list their vertices in ascending order.
  EXPECT_THROW(mesh.AddBlendShape(BlendShape{"Unordered", {2, 1}, {Vec3(1), Vec3(1)}, {}}), std::invalid_argument);
  // The quad has vertices 0 to 3, so index 4 is one past the end.
  EXPECT_THROW(mesh.AddBlendShape(BlendShape{"Outside", {4}, {Vec3(1)}, {}}), std::invalid_argument);
  // Two vertex indices need two deltas.
  EXPECT_THROW(mesh.AddBlendShape(BlendShape{"Sizes", {0, 1}, {Vec3(1)}, {}}), std::invalid_argument);
  // A refused shape must leave the two existing ones as the whole list.
  EXPECT_EQ(mesh.BlendShapeCount(), 2);
}

TEST(MeshBlendReference, SparseBlendMatchesADenseLoopOverEveryVertex) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const auto randomVec = [&] { return Vec3(unit(rng), unit(rng), unit(rng)); };

  Mesh mesh;
  const int count = 500;
  for (int v = 0; v < count; ++v) {
    mesh.positions.push_back(randomVec());
    // Adding 2 keeps y at 1 or more, so the vector passed to normalize is never close to zero.
    mesh.normals.push_back(glm::normalize(randomVec() + Vec3(0, 2, 0)));
  }
  std::vector<std::vector<Vec3>> densePositions, denseNormals;
  for (int s = 0; s < 4; ++s) {
    std::vector<Vec3> dp(count, Vec3(0)), dn(count, Vec3(0));
    // Each shape has its own start and stride, so most vertices stay still and some are moved by
    // several shapes: 49, for one, belongs to shapes 0 and 1.
    for (int v = s; v < count; v += 7 + s) {
      dp[static_cast<std::size_t>(v)] = randomVec();
      // Odd shapes pass normals that are all zero. The factor 0.3 keeps the weighted shifts
      // shorter than the unit normal, so they can't cancel it out.
      if (s % 2 == 0) dn[static_cast<std::size_t>(v)] = 0.3f * randomVec();
    }
    mesh.AddBlendShape("Shape" + std::to_string(s), dp, dn);
    densePositions.push_back(dp);
    denseNormals.push_back(dn);
  }

  // Covers a partial, a zero, a full and a negative weight in a single blend.
  const float weights[] = {30.0f, 0.0f, 100.0f, -20.0f};
  std::vector<Vec3> positions, normals;
  mesh.Blend(weights, positions, normals);

  std::vector<Vec3> refPositions = mesh.positions, refNormals = mesh.normals;
  for (std::size_t s = 0; s < 4; ++s) {
    for (std::size_t v = 0; v < count; ++v) {
      refPositions[v] += densePositions[s][v] * (weights[s] / 100.0f);
      refNormals[v] += denseNormals[s][v] * (weights[s] / 100.0f);
    }
  }
  for (std::size_t v = 0; v < count; ++v) {
    SCOPED_TRACE(testing::Message() << "vertex " << v);
    ExpectVec(positions[v], refPositions[v]);
    // The reference is normalised once, after all shapes are summed. Normalising after each shape
    // would give another direction.
    ExpectVec(normals[v], glm::normalize(refNormals[v]));
  }
}

}  // namespace
