/*
 * Tests the mesh factory in two ways. A table of named recipes runs through shared rules as
 * parameterised tests: one suite takes the whole table, the other only the entries marked closed.
 * Single tests then pin down the measures, vertex counts and failures of particular shapes, as
 * well as merging, baking a transform and sharing normals. The recipes build a new mesh on each
 * call, so a test can build the same shape before and during sharing and compare the two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "tests/content/meshes/MeshChecks.h"

namespace {

using content::MeshFactory;
using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// An uneven colour, so that a default or a swapped channel shows up when IsWellFormed compares the
// vertex colours with it.
const Color TINT(0.9f, 0.3f, 0.2f, 1.0f);

const std::vector<Vec3> CURVED_PATH = {Vec3(0, 0, 0), Vec3(0.2f, 0.3f, 0), Vec3(0.5f, 0.5f, 0.1f),
                                       Vec3(0.9f, 0.55f, 0.3f), Vec3(1.2f, 0.4f, 0.6f)};
// One radius for each point of CURVED_PATH; the two lists must stay equally long, since Tube
// throws on a mismatch.
const std::vector<float> CURVED_RADII = {0.05f, 0.12f, 0.1f, 0.08f, 0.02f};

// One row of the table. The recipe is kept as a function rather than a finished mesh, because the
// sharing test has to build the same shape several times under different conditions.
struct Shape {
  const char* name;
  std::function<Mesh()> build;
  bool closed;  // closed and round enough that every normal points away from the centre
};

// A new row joins the EveryShape tests by itself, and the ClosedShape test if its flag is true.
// The flag is about normals and not only about holes: a torus has no opening, yet the normals on
// its inner side point towards the centre, so it is false.
const Shape SHAPES[] = {
    {"Sphere", [] { return MeshFactory::Sphere(0.5f, 16, 8, TINT); }, true},
    {"SquashedSphere", [] { return MeshFactory::SquashedSphere(Vec3(0.6f, 0.3f, 0.5f), 16, 8, TINT); }, true},
    {"LumpySphere", [] { return MeshFactory::LumpySphere(0.5f, 0.1f, 3u, 2.0f, 16, 8, TINT); }, true},
    {"Capsule", [] { return MeshFactory::Capsule(0.3f, 1.5f, 12, 4, TINT); }, true},
    {"StubbyCapsule", [] { return MeshFactory::Capsule(0.5f, 0.8f, 12, 4, TINT); }, true},
    {"Cylinder", [] { return MeshFactory::Cylinder(0.4f, 1.0f, 12, 3, TINT); }, true},
    {"OpenCylinder", [] { return MeshFactory::Cylinder(0.4f, 1.0f, 12, 1, TINT, false); }, false},
    {"Cone", [] { return MeshFactory::Cone(0.4f, 1.0f, 12, 2, TINT); }, true},
    {"Torus", [] { return MeshFactory::Torus(0.5f, 0.15f, 16, 8, TINT); }, false},
    {"Box", [] { return MeshFactory::Box(Vec3(1, 2, 3), 2, TINT); }, true},
    {"RoundedBox", [] { return MeshFactory::RoundedBox(Vec3(1, 0.6f, 0.8f), 0.15f, 3, TINT); }, true},
    {"Plane", [] { return MeshFactory::Plane(2, 1, 4, 3, TINT); }, false},
    {"Disc", [] { return MeshFactory::Disc(0.5f, 16, 2, TINT); }, false},
    {"Tube", [] { return MeshFactory::Tube(CURVED_PATH, 0.1f, 8, TINT); }, false},
    {"TaperedTube", [] { return MeshFactory::Tube(CURVED_PATH, CURVED_RADII, 8, TINT, false); }, false},
    {"StarPrism", [] { return MeshFactory::StarPrism(5, 0.5f, 0.3f, 1.0f, 0.0f, 6, 4, TINT); }, true},
    {"Carambola", [] { return MeshFactory::StarPrism(5, 0.5f, 0.3f, 1.2f, 0.6f, 6, 10, TINT); }, true},
    {"Teardrop", [] { return MeshFactory::Teardrop(0.5f, 1.2f, 1.0f, 16, 10, TINT); }, true},
    {"Egg", [] { return MeshFactory::Teardrop(0.5f, 1.2f, 0.0f, 16, 10, TINT); }, true},
};

// gtest finds this by argument-dependent lookup and prints the shape's name for a failed parameter
// instead of the raw bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

class EveryShape : public testing::TestWithParam<Shape> {};

TEST_P(EveryShape, IsWellFormed) {
  const Mesh mesh = GetParam().build();
  EXPECT_TRUE(meshchecks::WellFormed(mesh));
  EXPECT_TRUE(meshchecks::BoundsFit(mesh));
  // ASSERT stops at the first wrong colour, which keeps a wholly miscoloured mesh from printing
  // one failure per vertex.
  for (const Color& c : mesh.colors) ASSERT_EQ(c, TINT);
}

TEST_P(EveryShape, TrianglesFaceTheWayOfTheirNormals) { EXPECT_TRUE(meshchecks::FacesOut(GetParam().build())); }

TEST_P(EveryShape, EachTexelPaintsOnePlace) { EXPECT_EQ(meshchecks::OverlappingTexels(GetParam().build()), 0); }

TEST_P(EveryShape, SeamsAreSmoothAcrossTheirCopies) {
  // Real edges (a box corner, a cap rim) are 90 degrees or more; seams and poles must not show.
  const Mesh mesh = GetParam().build();
  // The worst angle must be either practically zero, which also holds when no position is doubled,
  // or large enough to be a real edge. A value such as 5 degrees would be a visible crease in a
  // surface meant to be smooth.
  const float worst = meshchecks::WorstSeamAngle(mesh);
  EXPECT_TRUE(worst < 0.01f || worst > 60.0f) << worst;
}

// The name becomes the last part of the test's name, as in
// MeshFactory/EveryShape.IsWellFormed/Sphere. gtest accepts only letters, digits and underscores
// there and wants no name twice, which limits the names in SHAPES.
std::string ShapeName(const testing::TestParamInfo<Shape>& info) { return info.param.name; }

// Made again while normals are shared, a shape gets the very normals it works out alone.
TEST_P(EveryShape, SharedNormalsAreTheOnesItWorksOutAlone) {
  // Has to be built before the sharing object below exists, or it would not be an independent
  // reference.
  const Mesh alone = GetParam().build();
  // Sharing lasts as long as this object lives, so it needs a name: an unnamed temporary would be
  // gone at the end of its own statement.
  const MeshFactory::SharedNormals shared;
  // Two builds, because the first can only fill the shared store and the second is the one that
  // can take from it.
  const Mesh first = GetParam().build(), again = GetParam().build();
  EXPECT_EQ(first.normals, alone.normals);
  EXPECT_EQ(again.normals, alone.normals);
  // Taking shared normals must leave the mesh with the same version number as working them out.
  EXPECT_EQ(again.version, alone.version);
}

// Runs each EveryShape test once for each row of SHAPES.
INSTANTIATE_TEST_SUITE_P(MeshFactory, EveryShape, testing::ValuesIn(SHAPES), ShapeName);

// Separate from EveryShape because its rule is false for open or hollow shapes; ClosedShapes picks
// the rows that take part.
class ClosedShape : public testing::TestWithParam<Shape> {};

// The centre is that of the bounds, not the origin, so the rule also fits a shape that is not
// built around the origin. The comparison is strict: a normal at right angles to the line from the
// centre fails.
TEST_P(ClosedShape, NormalsPointAwayFromTheCentre) {
  const Mesh mesh = GetParam().build();
  const Vec3 centre = mesh.bounds.center;
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v)
    ASSERT_GT(glm::dot(mesh.normals[v], mesh.positions[v] - centre), 0.0f) << "vertex " << v;
}

// Copies the marked rows in table order, recipes included, so the result does not refer back to
// SHAPES.
std::vector<Shape> ClosedShapes() {
  std::vector<Shape> closed;
  for (const Shape& s : SHAPES)
    if (s.closed) closed.push_back(s);
  return closed;
}

INSTANTIATE_TEST_SUITE_P(MeshFactory, ClosedShape, testing::ValuesIn(ClosedShapes()), ShapeName);

TEST(MeshFactory, SphereSitsOnItsRadiusWithNormalsAlongTheRadius) {
  const Mesh mesh = MeshFactory::Sphere(0.75f, 24, 12);
  // 24 segments around need 25 columns, since the first and last share a place but not a uv; 12
  // rings need 13 rows. That makes 325 vertices.
  EXPECT_EQ(mesh.VertexCount(), 25u * 13u);  // seam column and pole rows doubled
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    EXPECT_NEAR(glm::length(mesh.positions[v]), 0.75f, 1e-5f);
    // Dividing by the radius makes the position a unit vector, so the dot is the cosine of the
    // angle; 0.99 allows about 8 degrees.
    EXPECT_GT(glm::dot(mesh.normals[v], mesh.positions[v] / 0.75f), 0.99f);
  }
  EXPECT_NEAR(mesh.bounds.extents.x, 0.75f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.extents.y, 0.75f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.extents.z, 0.75f, 1e-5f);
  EXPECT_NEAR(glm::length(mesh.bounds.center), 0.0f, 1e-5f);
}

TEST(MeshFactory, BoxBoundsAreExactAndFacesFlat) {
  const Mesh mesh = MeshFactory::Box(Vec3(2, 3, 4));
  // Six faces of four corners each: a box corner is stored three times because its three faces
  // have different normals. Two triangles a face make the 12 below.
  EXPECT_EQ(mesh.VertexCount(), 24u);
  EXPECT_EQ(mesh.TriangleCount(), 12u);
  EXPECT_EQ(mesh.bounds.center, Vec3(0));
  // Extents are half the size, so 2 x 3 x 4 gives 1, 1.5 and 2.
  EXPECT_EQ(mesh.bounds.extents, Vec3(1, 1.5f, 2));
  // For a unit normal the absolute components add up to 1 only along an axis; a tilted one such as
  // (0.6, 0.8, 0) gives 1.4.
  for (const Vec3& n : mesh.normals) EXPECT_FLOAT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f);
}

TEST(MeshFactory, RoundedBoxKeepsItsSizeAndFlatFaces) {
  const Mesh mesh = MeshFactory::RoundedBox(Vec3(2, 1, 1.5f), 0.2f, 4);
  EXPECT_NEAR(mesh.bounds.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.extents.z, 0.75f, 1e-5f);
  // On the flat top the normal is straight up; over the rounding it turns smoothly.
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.positions[v];
    // Picks the flat part of the top. The rounding of 0.2 starts at x = 1 - 0.2 = 0.8 and z = 0.75
    // - 0.2 = 0.55, and the limits stay 0.01 inside that so no rounded vertex is taken in.
    if (std::abs(p.y - 0.5f) < 1e-6f && std::abs(p.x) < 0.79f && std::abs(p.z) < 0.54f) {
      EXPECT_NEAR(mesh.normals[v].y, 1.0f, 1e-5f);
    }
  }
  // Unlike the plain box, a rounded one has no real edge, so copies of a vertex on neighbouring
  // faces must agree in their normals.
  EXPECT_LT(meshchecks::WorstSeamAngle(mesh), 0.01f);
}

// Shapes that differ only a little never take each other's normals; a colour does not matter.
TEST(MeshFactory, SharedNormalsKeepEveryShapeApart) {
  // The three references are made before sharing starts. They are near misses on purpose: tall has
  // the same three sides as wide in another order, and finer differs from wide only in its segment
  // count.
  const Mesh wide = MeshFactory::RoundedBox(Vec3(2.0f, 1.0f, 1.0f), 0.2f, 3, TINT);
  const Mesh tall = MeshFactory::RoundedBox(Vec3(1.0f, 2.0f, 1.0f), 0.2f, 3, TINT);
  const Mesh finer = MeshFactory::RoundedBox(Vec3(2.0f, 1.0f, 1.0f), 0.2f, 4, TINT);
  const MeshFactory::SharedNormals shared;
  // Same shape as wide in another colour, so its normals must be the same.
  EXPECT_EQ(MeshFactory::RoundedBox(Vec3(2.0f, 1.0f, 1.0f), 0.2f, 3, Color(0.1f)).normals, wide.normals);
  EXPECT_EQ(MeshFactory::RoundedBox(Vec3(1.0f, 2.0f, 1.0f), 0.2f, 3, TINT).normals, tall.normals);
  EXPECT_EQ(MeshFactory::RoundedBox(Vec3(2.0f, 1.0f, 1.0f), 0.2f, 4, TINT).normals, finer.normals);
  // Asks for wide once more after the others, to show that they did not replace its normals.
  EXPECT_EQ(MeshFactory::RoundedBox(Vec3(2.0f, 1.0f, 1.0f), 0.2f, 3, TINT).normals, wide.normals);
}

TEST(MeshFactory, RoundedBoxWithoutRadiusIsABox) {
  const Mesh mesh = MeshFactory::RoundedBox(Vec3(1), 0.0f);
  // The same 24 vertices as a plain box: without a radius no extra rows are added for the
  // rounding.
  EXPECT_EQ(mesh.VertexCount(), 24u);
}

TEST(MeshFactory, PlaneAndDiscFaceUp) {
  const Mesh plane = MeshFactory::Plane(2, 1, 4, 3);
  // Four by three cells need five by four vertices, and two triangles a cell make 24. The extents
  // below show the first size running along x and the second along z.
  EXPECT_EQ(plane.VertexCount(), 5u * 4u);
  EXPECT_EQ(plane.TriangleCount(), 4u * 3u * 2u);
  EXPECT_EQ(plane.bounds.extents, Vec3(1, 0, 0.5f));
  for (const Vec3& n : plane.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
  const Mesh disc = MeshFactory::Disc(0.5f, 16);
  for (const Vec3& n : disc.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(MeshFactory, CylinderSideIsUprightAndCapsFaceOut) {
  const Mesh mesh = MeshFactory::Cylinder(0.4f, 1.0f, 12, 1);
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.positions[v], n = mesh.normals[v];
    // The rim holds two vertices at the same place, one for the side and one for the cap. The
    // distance from the axis cannot tell them apart, so the normal has to: below 0.5 in y it
    // counts as side and must then be level, otherwise it must point straight up or down.
    const bool onSide = std::abs(glm::length(Vec2(p.x, p.z)) - 0.4f) < 1e-5f && std::abs(n.y) < 0.5f;
    if (onSide) EXPECT_NEAR(n.y, 0.0f, 1e-5f);
    else EXPECT_NEAR(n.y, p.y > 0 ? 1.0f : -1.0f, 1e-5f);
  }
}

TEST(MeshFactory, TubeFollowsItsPathAtItsRadius) {
  const std::vector<Vec3> path = {Vec3(0), Vec3(1, 0, 0), Vec3(2, 0, 0)};
  const std::vector<float> radii = {0.1f, 0.2f, 0.3f};
  const Mesh mesh = MeshFactory::Tube(path, radii, 8, Color(1), false);
  // Eight sides give nine vertices a ring, the seam being doubled, and three points give three
  // rings. The exact count of 27 leaves no room for cap vertices, and the loop below relies on it.
  ASSERT_EQ(mesh.VertexCount(), 9u * 3u);
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.positions[v];
    // Vertices come ring by ring, so v / 9 is the number of the path point: vertex 13 belongs to
    // ring 1, with radius 0.2 at x = 1.
    const float expected = radii[v / 9];
    EXPECT_NEAR(glm::length(Vec2(p.y, p.z)), expected, 1e-5f);
    EXPECT_NEAR(p.x, float(v / 9), 1e-5f);
  }
}

TEST(MeshFactory, TubeSkipsRepeatedPointsAndNeedsTwo) {
  // Four points, of which two differ; the repeats have no direction to the next point and must be
  // dropped.
  const std::vector<Vec3> repeated = {Vec3(0), Vec3(0), Vec3(0, 1, 0), Vec3(0, 1, 0)};
  EXPECT_TRUE(meshchecks::WellFormed(MeshFactory::Tube(repeated, 0.1f)));
  const std::vector<Vec3> single = {Vec3(0), Vec3(0)};
  // Only one point is left here, and the answer is an empty mesh rather than an exception.
  EXPECT_EQ(MeshFactory::Tube(single, 0.1f).VertexCount(), 0u);
  // Two radii would fit the two points that remain, but the path has four: the radii are matched
  // to the path as it was given, before repeats are dropped.
  const std::vector<float> wrongRadii = {0.1f, 0.2f};
  EXPECT_THROW(MeshFactory::Tube(repeated, wrongRadii), std::invalid_argument);
}

TEST(MeshFactory, StarPrismReachesItsPointsAndValleys) {
  const Mesh mesh = MeshFactory::StarPrism(5, 0.5f, 0.3f, 1.0f, 0.0f, 8, 2);
  float nearest = 1.0f, farthest = 0.0f;
  for (const Vec3& p : mesh.positions) {
    // The prism is 1 high, so its ends lie at 0.5 and -0.5. They are left out because cap vertices
    // may lie nearer to the axis than the valleys and would spoil the smallest radius.
    if (std::abs(p.y) < 0.49f) {
      const float r = glm::length(Vec2(p.x, p.z));
      nearest = std::min(nearest, r);
      farthest = std::max(farthest, r);
    }
  }
  EXPECT_NEAR(farthest, 0.5f, 1e-5f);
  EXPECT_NEAR(nearest, 0.3f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.extents.y, 0.5f, 1e-6f);
}

TEST(MeshFactory, TeardropIsWidestBelowTheMiddleAndPointedOnTop) {
  const Mesh mesh = MeshFactory::Teardrop(0.5f, 1.2f, 1.0f, 16, 24);
  float widest = 0.0f, widestY = 0.0f;
  for (const Vec3& p : mesh.positions) {
    const float r = glm::length(Vec2(p.x, p.z));
    // Strictly greater, so the first vertex of the widest ring sets the height. The tolerance of
    // 1e-5 below holds only if a ring lies practically at the widest place, which depends on the
    // ring count passed above.
    if (r > widest) {
      widest = r;
      widestY = p.y;
    }
  }
  EXPECT_NEAR(widest, 0.5f, 1e-5f);
  EXPECT_LT(widestY, 0.0f);
  EXPECT_NEAR(mesh.bounds.Max().y, 0.6f, 1e-5f);
  EXPECT_NEAR(mesh.bounds.Min().y, -0.6f, 1e-5f);
}

TEST(MeshFactory, LumpySphereDependsOnlyOnItsSeed) {
  const Mesh a = MeshFactory::LumpySphere(0.5f, 0.2f, 11u);
  const Mesh b = MeshFactory::LumpySphere(0.5f, 0.2f, 11u);
  const Mesh c = MeshFactory::LumpySphere(0.5f, 0.2f, 12u);
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_NE(a.positions, c.positions);
  // Both start outside the range the lumps can reach, 0.4 to 0.6, so the first vertex replaces
  // them.
  float lo = 1.0f, hi = 0.0f;
  for (const Vec3& p : a.positions) {
    lo = std::min(lo, glm::length(p));
    hi = std::max(hi, glm::length(p));
  }
  // The second argument is a share of the radius: 0.2 lets the surface move by a fifth, from 0.4
  // to 0.6. The last of these three checks makes sure that there are lumps at all.
  EXPECT_GE(lo, 0.5f * 0.8f - 1e-5f);
  EXPECT_LE(hi, 0.5f * 1.2f + 1e-5f);
  EXPECT_GT(hi - lo, 0.02f);

  const Mesh smooth = MeshFactory::LumpySphere(0.5f, 0.0f, 11u);
  // Compared exactly. Both calls leave out the segment counts, so the defaults of LumpySphere and
  // Sphere have to stay the same.
  EXPECT_EQ(smooth.positions, MeshFactory::Sphere(0.5f).positions);
}

TEST(MeshFactory, MergeJoinsPartsWhereTheirTransformsPutThem) {
  Mesh body = MeshFactory::Sphere(0.5f, 8, 4, Color(1, 0, 0, 1));
  content::MeshShaping::AddSwelling(body, "Puff", Vec3(0, 0.5f, 0), 0.3f, 0.1f);
  Mesh arm = MeshFactory::Capsule(0.1f, 0.6f, 6, 2, Color(0, 1, 0, 1));
  content::MeshShaping::AddSwelling(arm, "Puff", Vec3(0, 0.3f, 0), 0.1f, 0.05f);
  // "Puff" is on both parts and "Flex" only on the arm, so the merge has to join one shape and
  // carry over the other.
  content::MeshShaping::AddSwelling(arm, "Flex", Vec3(0.1f, 0.2f, 0), 0.1f, 0.05f);
  const std::vector<Mesh> parts = {body, arm};
  const std::vector<engine::Mat4> moves = {engine::Mat4(1.0f), MeshFactory::Trs(Vec3(2, 0, 0))};

  const Mesh merged = MeshFactory::Merge(parts, moves);
  ASSERT_EQ(merged.VertexCount(), body.VertexCount() + arm.VertexCount());
  EXPECT_TRUE(meshchecks::WellFormed(merged));
  EXPECT_TRUE(meshchecks::FacesOut(merged));
  // The arm's radius of 0.1 moved by 2; the body itself reaches only 0.5.
  EXPECT_NEAR(merged.bounds.Max().x, 2.1f, 1e-5f);
  EXPECT_EQ(merged.colors.front(), Color(1, 0, 0, 1));
  EXPECT_EQ(merged.colors.back(), Color(0, 1, 0, 1));
  // Parts are appended in order, so the arm's first vertex comes right after the body's last.
  EXPECT_EQ(merged.positions[body.VertexCount()], arm.positions[0] + Vec3(2, 0, 0));

  // Two and not three: shapes with the same name become one.
  ASSERT_EQ(merged.BlendShapeCount(), 2);
  const engine::BlendShape& puff = merged.GetBlendShape(merged.BlendShapeIndex("Puff"));
  EXPECT_EQ(puff.vertices.size(), body.GetBlendShape(0).vertices.size() + arm.GetBlendShape(0).vertices.size());
  const engine::BlendShape& flex = merged.GetBlendShape(merged.BlendShapeIndex("Flex"));
  ASSERT_FALSE(flex.vertices.empty());
  // A blend shape lists the vertices it moves by number, so the arm's numbers must be raised by
  // the body's vertex count, or they would move the body instead.
  EXPECT_EQ(flex.vertices.front(), arm.GetBlendShape(1).vertices.front() + body.VertexCount());
}

TEST(MeshFactory, BakeTransformMovesShapesAndKeepsAMirrorFacingOut) {
  Mesh mesh = MeshFactory::Cone(0.3f, 1.0f, 8, 2);
  content::MeshShaping::AddSwelling(mesh, "Bulge", Vec3(0.3f, -0.5f, 0), 0.2f, 0.1f);
  // The negative x scale mirrors the mesh. That turns the winding around, so the triangles have to
  // be reversed for FacesOut to hold.
  const engine::Mat4 mirror = MeshFactory::Trs(Vec3(0, 1, 0), engine::Quat(1, 0, 0, 0), Vec3(-2, 1, 1));
  Mesh baked = mesh;
  MeshFactory::BakeTransform(baked, mirror);
  EXPECT_TRUE(meshchecks::FacesOut(baked));
  // The cone's base at -0.5 is raised by 1.
  EXPECT_NEAR(baked.bounds.Min().y, 0.5f, 1e-5f);

  const float full[] = {100.0f};
  std::vector<Vec3> before, after, normals;
  mesh.Blend(full, before, normals);
  baked.Blend(full, after, normals);
  for (std::size_t v = 0; v < before.size(); ++v) {
    // Blending first and transforming afterwards must give the same place as blending the baked
    // mesh, which holds only if the shape's offsets were transformed too. The w of 1 lets the
    // translation act on the point.
    const Vec3 expected = Vec3(mirror * engine::Vec4(before[v], 1.0f));
    EXPECT_NEAR(glm::distance(after[v], expected), 0.0f, 1e-5f);
  }
}

}  // namespace
