/*
 * Builds a guide line over a straight three-point path and checks its hidden start, mesh and
 * material, then enables it and checks that the texture offset grows with time. The direction in
 * which v runs along the mesh is what gives the sign of that offset its meaning.
 */
#include <gtest/gtest.h>

#include "content/tools/GuideLineBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/tools/GuideLine.h"

namespace {

using namespace engine;
using content::GuideLineBuilder;

TEST(GuideLineBuilder, BuildsAHiddenDashedStripThatScrollsFromStartToEnd) {
  World world;
  world.fixedDelta = 0.25f;
  const Vec3 path[] = {Vec3(0, 0, 0), Vec3(0.3f, 0, 0), Vec3(0.6f, 0, 0)};
  const Vec3 up[] = {Vec3(0, 1, 0)};
  Orvanta::GuideLine& guide = GuideLineBuilder::Build(world, nullptr, path, up);
  MeshRenderer* renderer = guide.GetMeshRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_EQ(guide.tiling, Vec2(1.0f, 10.0f));  // 0.6 long, a dash every 0.06

  const Mesh& mesh = *renderer->mesh;
  // Three path points make two segments of two triangles each.
  EXPECT_EQ(mesh.TriangleCount(), 4u);
  EXPECT_FLOAT_EQ(mesh.uvs.front().y, 1.0f);  // v falls along the path: a growing offset moves dashes forward
  EXPECT_FLOAT_EQ(mesh.uvs.back().y, 0.0f);
  for (size_t i = 0; i < mesh.VertexCount(); ++i) EXPECT_NEAR(mesh.positions[i].y, GuideLineBuilder::LIFT, 1e-6f);
  const Vec3 n = glm::cross(mesh.positions[mesh.indices[1]] - mesh.positions[mesh.indices[0]],
                            mesh.positions[mesh.indices[2]] - mesh.positions[mesh.indices[0]]);
  EXPECT_GT(n.y, 0.0f);  // faces away from the skin

  const Material& material = *renderer->SharedMaterial();
  EXPECT_FLOAT_EQ(material.GetFloat("_Opacity", -1.0f), 1.0f);
  ASSERT_NE(material.GetTexture(Material::MAIN_TEX), nullptr);
  // Tiling takes v up to 10, so the texture has to wrap for the dash to repeat along the strip.
  EXPECT_TRUE(material.GetTexture(Material::MAIN_TEX)->repeat);

  guide.Enable(Vec2(0, -1), 1.0f);
  world.Run(2);
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_EQ(renderer->SharedMaterial()->GetTextureScale(Material::MAIN_TEX), Vec2(1.0f, 10.0f));
  // Two frames of 0.25 s at speed 1 move the offset by 0.5; the direction's y of -1 comes out as a
  // positive offset.
  EXPECT_NEAR(renderer->SharedMaterial()->GetTextureOffset(Material::MAIN_TEX).y, 0.5f, 1e-5f);
}

}  // namespace
