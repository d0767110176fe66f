/*
 * Checks cameras that draw into a texture beside cameras that draw to the screen. A non-null
 * targetTexture decides the side: it replaces the screen size in the pixel, aspect and ray
 * calculations, and it moves the camera from the ScreenCamera choice into the TextureCameras list.
 * Cameras that are disabled or sit on inactive objects drop out of both. The last tests cover the
 * layer mask and the texture made for such a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

// A 1000 x 500 screen and cameras that draw into it or into textures.
class RenderTargetCameraTest : public ::testing::Test {
 protected:
  RenderTargetCameraTest() {
    world.input.screenWidth = 1000;
    world.input.screenHeight = 500;
  }

  // Without a target the camera belongs to the screen. The returned reference lets a test change
  // the camera after it has been placed in the world.
  Camera& Make(const std::string& name, int depth, std::shared_ptr<Texture> target = nullptr) {
    Camera& camera = world.CreateObject(name).AddComponent<Camera>();
    camera.depth = depth;
    camera.targetTexture = std::move(target);
    return camera;
  }
  static std::vector<std::string> Names(const std::vector<Camera*>& cameras) {
    std::vector<std::string> names;
    for (const Camera* c : cameras) names.push_back(c->gameObject.name);
    return names;
  }

  World world;
};

TEST_F(RenderTargetCameraTest, ACameraWithATargetMeasuresItsPixelsAndRaysByTheTextureNotTheScreen) {
  Camera& probe = Make("Probe", 0, Texture::RenderTarget("Scan", 200, 100));
  // Looks straight down from height 2, which puts the world origin on the forward axis and so in
  // the middle of the texture.
  probe.transform.SetPositionAndRotation(Vec3(0, 2, 0), Euler(90, 0, 0));
  EXPECT_EQ(probe.PixelWidth(), 200);
  EXPECT_EQ(probe.PixelHeight(), 100);
  EXPECT_FLOAT_EQ(probe.Aspect(), 2.0f);
  // The middle of the texture, not of the screen, lies on the camera's forward ray.
  EXPECT_TRUE(support::Near(probe.ScreenPointToRay(Vec2(100, 50)).direction, Vec3(0, -1, 0)));
  EXPECT_TRUE(support::Near(Vec2(probe.WorldToScreenPoint(Vec3(0, 0, 0))), Vec2(100, 50)));

  // The sizes are not fixed when the target is set: clearing it must bring back the screen's 1000
  // x 500 at once.
  probe.targetTexture = nullptr;  // back on the screen
  EXPECT_EQ(probe.PixelWidth(), 1000);
  EXPECT_EQ(probe.PixelHeight(), 500);
}

TEST_F(RenderTargetCameraTest, TextureCamerasDrawFirstByDepthAndNeverTakeTheScreen) {
  Make("Main", 0);
  Make("Overlay", 1);
  Make("Deep probe", 7, Texture::RenderTarget("A", 64, 64));
  // Created after the probe of depth 7 but expected before it, so creation order cannot pass for
  // sorting by depth.
  Make("Shallow probe", -3, Texture::RenderTarget("B", 64, 64));
  Camera& off = Make("Switched off", 2, Texture::RenderTarget("C", 64, 64));
  off.SetEnabled(false);

  EXPECT_EQ(Names(Camera::TextureCameras(world)), (std::vector<std::string>{"Shallow probe", "Deep probe"}));
  ASSERT_NE(Camera::ScreenCamera(world), nullptr);
  EXPECT_EQ(Camera::ScreenCamera(world)->gameObject.name, "Overlay");  // the deepest screen camera, not the probe
}

TEST_F(RenderTargetCameraTest, WithOnlyTextureCamerasTheScreenHasNone) {
  Make("Probe", 0, Texture::RenderTarget("Scan", 64, 64));
  EXPECT_EQ(Camera::ScreenCamera(world), nullptr);
  world.CreateObject("Hidden").SetActive(false);
  Camera& inactive = Make("Inactive main", 5);
  inactive.gameObject.SetActive(false);
  EXPECT_EQ(Camera::ScreenCamera(world), nullptr);
  EXPECT_EQ(Camera::TextureCameras(world).size(), 1u);
}

TEST_F(RenderTargetCameraTest, TheCullingMaskPicksTheLayersACameraShows) {
  Camera& camera = Make("Probe", 0, Texture::RenderTarget("Scan", 64, 64));
  struct Case {
    std::uint32_t mask;
    int layer;
    bool shown;
  };
  // Bit n of the mask stands for layer n, so valid layers are 0 to 31. Layers -1 and 32 must be
  // refused before any shift, since shifting a 32-bit value by either is undefined in C++.
  const Case cases[] = {
      {0xFFFFFFFFu, 0, true},   {0xFFFFFFFFu, 31, true}, {1u << 22, 22, true},  {1u << 22, 17, false},
      {~(1u << 22), 22, false}, {0u, 0, false},          {1u << 22, -1, false}, {0xFFFFFFFFu, 32, false},
  };
  for (const Case& c : cases) {
    camera.cullingMask = c.mask;
    EXPECT_EQ(camera.ShowsLayer(c.layer), c.shown) << "mask " << c.mask << " layer " << c.layer;
  }
}

TEST(RenderTargetTexture, IsMarkedForTheGpuAndKeepsItsFillForHeadlessRuns) {
  const auto texture = Texture::RenderTarget("Scan", 0, 32, Color(0, 0, 0, 1));
  EXPECT_TRUE(texture->renderTarget);
  EXPECT_EQ(texture->name, "Scan");
  EXPECT_EQ(texture->width, 1);  // never an empty target
  EXPECT_EQ(texture->height, 32);
  // Reads the last row, so the fill has to cover the full height and not just the first pixel.
  EXPECT_TRUE(support::Near(texture->GetPixel(0, 31), Color(0, 0, 0, 1)));
  EXPECT_FALSE(Texture(4, 4).renderTarget);
}

}  // namespace
