/*
 * Checks renderers, particle systems and render tweens as components living in a World that the
 * test steps by hand. Materials and meshes are shared between renderers until one asks for its own
 * material, and blend shape weights are turned into vertices when the drawn positions are asked
 * for. Time moves in fixedDelta steps, so the particle and tween tests choose their durations as
 * multiples of it. A small triangle with one shape serves as the mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> Triangle() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m->indices = {0, 1, 2};
  // Vertex 1 starts at y = 1, so the full shape takes it to 3.
  const std::vector<Vec3> lift = {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}};
  m->AddBlendShape("lift", lift);
  m->RecalculateBounds();
  return m;
}

TEST(RendererTest, OwnMaterialIsCopiedOnFirstAccessOnly) {
  World world;
  auto shared = std::make_shared<Material>();
  shared->SetFloat("_Opacity", 1.0f);
  MeshRenderer& a = world.CreateObject("a").AddComponent<MeshRenderer>();
  MeshRenderer& b = world.CreateObject("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  Material& own = a.GetMaterial();
  own.SetFloat("_Opacity", 0.25f);
  // Holding the reference is fine because later accesses don't copy again. A second copy would
  // lose the 0.25 written through it.
  EXPECT_EQ(&a.GetMaterial(), &own);  // the second access returns the same copy
  EXPECT_NE(a.SharedMaterial().get(), shared.get());
  EXPECT_FLOAT_EQ(shared->GetFloat("_Opacity"), 1.0f);
  EXPECT_FLOAT_EQ(b.SharedMaterial()->GetFloat("_Opacity"), 1.0f);
  shared->SetFloat("_Opacity", 0.5f);  // edits of the shared one reach b, not a's copy
  EXPECT_FLOAT_EQ(b.SharedMaterial()->GetFloat("_Opacity"), 0.5f);
  EXPECT_FLOAT_EQ(a.GetMaterial().GetFloat("_Opacity"), 0.25f);
}

TEST(RendererTest, BlendShapeWeightsMoveVerticesAndBlendOnlyOnChange) {
  World world;
  SkinnedMeshRenderer& r = world.CreateObject("body").AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(Triangle());
  EXPECT_EQ(r.BlendShapeCount(), 1);
  EXPECT_EQ(r.DrawnPositions(), nullptr);  // all weights zero: the base mesh is drawn

  const struct {
    float weight;
    float y;
  } cases[] = {{50.0f, 2.0f}, {100.0f, 3.0f}, {25.0f, 1.5f}};
  for (const auto& c : cases) {
    r.SetBlendShapeWeight(0, c.weight);
    ASSERT_NE(r.DrawnPositions(), nullptr);
    // The height is 1 + 2 * weight / 100, so 25 gives 1.5. The weights go up and then down to show
    // that each blend starts from the base mesh and not from the last result.
    EXPECT_FLOAT_EQ((*r.DrawnPositions())[1].y, c.y) << c.weight;
    EXPECT_FLOAT_EQ((*r.DrawnPositions())[0].y, 0.0f);
  }
  const long blends = r.BlendCount();
  r.DrawnPositions();
  // Setting the weight already held must not mark the positions as stale, and neither must reading
  // them twice.
  r.SetBlendShapeWeight(0, 25.0f);  // unchanged weight
  r.DrawnPositions();
  EXPECT_EQ(r.BlendCount(), blends);
  EXPECT_TRUE(r.SetBlendShapeWeight("lift", 10.0f));
  EXPECT_FALSE(r.SetBlendShapeWeight("missing", 10.0f));
}

TEST(RendererTest, WorldBoundsFollowTheTransform) {
  World world;
  MeshRenderer& r = world.CreateObject("t").AddComponent<MeshRenderer>();
  r.mesh = Triangle();
  r.transform.SetPosition(Vec3(10, 0, 0));
  r.transform.SetLocalScale(Vec3(2.0f));
  // The triangle's x range 0 to 1 doubles to 0 to 2 and then moves by 10, giving 10 to 12. The top
  // is 2 because the unlifted height of 1 is doubled.
  const Bounds b = r.WorldBounds();
  EXPECT_NEAR(b.Min().x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.Max().x, 12.0f, 1e-5f);
  EXPECT_NEAR(b.Max().y, 2.0f, 1e-5f);
}

TEST(ParticleSystemTest, BurstPlaysWhenShownAndACopyRemovesItselfWhenDone) {
  World world;
  world.fixedDelta = 0.05f;
  SceneObject& fx = world.CreateObject("confetti");
  // Switched off before the system is added, so that the step below can't start the burst.
  fx.SetActive(false);
  ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
  ps.bursts = {{0.0f, 30}};
  ps.lifetime = {0.2f, 0.3f};
  ps.gravity = 1.0f;
  ps.destroyWhenDone = true;
  // The run at the end destroys the object, after which fx and ps dangle. This reference can still
  // be asked whether the object exists.
  Ref<SceneObject> ref(&fx);
  world.Step();
  EXPECT_FALSE(ps.IsPlaying());
  fx.SetActive(true);
  world.Step();
  world.Step();
  // Two steps make 0.1 s, less than the shortest lifetime of 0.2 s, so none of the 30 has died
  // yet. The next step, at 0.15 s, also leaves particle 0 in place.
  EXPECT_EQ(ps.Particles().size(), 30u);
  const float y0 = ps.Particles()[0].velocity.y;
  world.Step();
  EXPECT_LT(ps.Particles()[0].velocity.y, y0);  // gravity pulls down
  // 30 steps are 1.5 s, well past the longest lifetime of 0.3 s.
  world.Run(30);
  EXPECT_FALSE(ref);
}

TEST(ParticleSystemTest, RateEmitsOverTimeAndLoops) {
  World world;
  world.fixedDelta = 0.1f;
  ParticleSystem& ps = world.CreateObject("drip").AddComponent<ParticleSystem>();
  ps.rateOverTime = 20.0f;
  // Particles outlive the one second run, so the count equals the number emitted.
  ps.lifetime = {10.0f, 10.0f};
  ps.loop = true;
  ps.duration = 0.5f;
  world.Run(10);  // ten frames of 0.1 s at 20 per second
  // One particle either way is allowed for rounding in the summed time.
  EXPECT_NEAR(static_cast<int>(ps.Particles().size()), 20, 1);
  // The run lasts twice the duration of 0.5 s, so it still plays because it loops.
  EXPECT_TRUE(ps.IsPlaying());
}

}  // namespace

#include "engine/render/RenderTweens.h"

namespace {

TEST(RenderTweensTest, MaterialAndBlendShapeTweensReachTheirEnds) {
  World world;
  world.fixedDelta = 0.1f;
  SkinnedMeshRenderer& r = world.CreateObject("body").AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(Triangle());
  auto shared = std::make_shared<Material>();
  r.SetSharedMaterial(shared);
  // The start is given with From because the material holds no "_Opacity" yet.
  DoFloat(r, "_Opacity", 0.0f, 0.5f).From(1.0f);
  DoColor(r, "_Color", Color(0, 1, 0, 1), 0.5f);
  DoTextureOffset(r, "_MainTex", Vec2(1, 0), 0.5f).SetEase(EEase::Linear);
  DoBlendShapeWeight(r, 0, 100.0f, 0.5f);
  // 0.3 s of 0.5 s: the tweens are under way but not finished. The five frames further on make 0.8
  // s, past the end.
  world.Run(3);
  EXPECT_GT(r.GetMaterial().GetFloat("_Opacity"), 0.0f);
  EXPECT_LT(r.GetMaterial().GetTextureOffset("_MainTex").x, 1.0f);
  world.Run(5);
  EXPECT_FLOAT_EQ(r.GetMaterial().GetFloat("_Opacity"), 0.0f);
  EXPECT_EQ(r.GetMaterial().GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(r.GetMaterial().GetTextureOffset("_MainTex").x, 1.0f);
  EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(0), 100.0f);
  // The default of 1 comes back, which it would not if a tween had written its final 0 here.
  EXPECT_EQ(shared->GetFloat("_Opacity", 1.0f), 1.0f);  // the shared material is untouched
}

}  // namespace
