#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "content/meshes/MeshFactory.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

class RenderTest : public ::testing::Test {
 protected:
  void Open(int w, int h, std::optional<platform::ERenderQuality> quality = std::nullopt) {
    Resources::SetRoot(std::string(ORCHARD_BINARY_DIR) + "/assets");
    platform::PlatformOptions o;
    o.offscreen = true;
    o.windowWidth = w;
    o.windowHeight = h;
    o.quality = quality;
    device = std::make_unique<platform::SdlPlatform>(o);
    world = std::make_unique<World>();
    device->Attach(*world);
    device->keepLastFrame = true;
  }
  void TearDown() override {
    if (device) device->Detach();
    world.reset();
    device.reset();
  }

  void BuildStage() {
    SceneObject& cam = world->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().fieldOfView = 40.0f;
    cam.transform.SetPosition(Vec3(0, 2.5f, -6));
    cam.transform.LookAt(Vec3(0, 0.5f, 0));
    SceneObject& sun = world->CreateObject("Sun");
    sun.AddComponent<Light>();
    sun.transform.SetRotation(Euler(60, 0, 0));  // shines down and forward: the shadow falls behind
    world->Service<RenderSettings>().shadowDistance = 15.0f;
    floor = &Add("Floor", content::MeshFactory::Plane(10, 10, 1, 1, Color(0.9f, 0.9f, 0.9f, 1.0f)), Color(1.0f));
  }

  MeshRenderer& Add(const std::string& name, Mesh mesh, Color color) {
    MeshRenderer& r = world->CreateObject(name).AddComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(std::move(mesh));
    auto m = std::make_shared<Material>();
    m->SetColor(Material::COLOR, color);
    r.SetSharedMaterial(m);
    return r;
  }

  Rgb Pixel(Vec2 screen) const {
    const int w = device->Renderer().Width(), h = device->Renderer().Height();
    const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
    const int y = std::clamp(h - 1 - static_cast<int>(screen.y), 0, h - 1);  // rows run top to bottom
    const std::uint8_t* p = &device->lastFrame[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Renders one frame; with ORCHARD_DUMP=<folder> the frame is also written there for a look.
  void Render(const std::string& name) {
    if (const char* dump = std::getenv("ORCHARD_DUMP"))
      device->CaptureNextFrame(std::string(dump) + "/" + name + ".png");
    world->Step();
  }
  Vec2 Project(Vec3 p) const { return Vec2(Camera::Main(*world)->WorldToScreenPoint(p)); }

  std::unique_ptr<platform::SdlPlatform> device;
  std::unique_ptr<World> world;
  MeshRenderer* floor = nullptr;
};

TEST_F(RenderTest, RedSphereIsRedAndItsShadowDarkerThanTheFloorBeside) {
  Open(270, 480);
  BuildStage();
  MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f), Color(0.9f, 0.1f, 0.1f, 1.0f));
  ball.transform.SetPosition(Vec3(0, 1.0f, 0));
  Render("sphere");
  const Rgb centre = Pixel(Project(Vec3(0, 1.0f, 0)));
  EXPECT_GT(centre.r, 2 * centre.g);
  EXPECT_GT(centre.r, 2 * centre.b);
  // The sun points along +z and down 60 degrees: the shadow lies on the floor behind the ball.
  const float behind = 1.0f / std::tan(60.0f * DEG2RAD);
  const Rgb shadow = Pixel(Project(Vec3(0, 0, behind)));
  const Rgb lit = Pixel(Project(Vec3(2.0f, 0, behind)));
  EXPECT_LT(shadow.Sum() + 60, lit.Sum());
}

// Straight to the screen, with the edge smoothing pass, or multisampled: each lands the same scene, its
// shadow in the very first frame, on the screen.
TEST_F(RenderTest, EveryQualityShowsTheSphereAndItsShadow) {
  for (platform::ERenderQuality quality :
       {platform::ERenderQuality::Low, platform::ERenderQuality::Medium, platform::ERenderQuality::High}) {
    TearDown();
    Open(270, 480, quality);
    BuildStage();
    Add("Ball", content::MeshFactory::Sphere(0.5f), Color(0.9f, 0.1f, 0.1f, 1.0f)).transform.SetPosition(Vec3(0, 1, 0));
    Render("sphere-" + platform::ToString(quality));
    const Rgb centre = Pixel(Project(Vec3(0, 1.0f, 0)));
    EXPECT_GT(centre.r, 2 * centre.g) << platform::ToString(quality);
    const float behind = 1.0f / std::tan(60.0f * DEG2RAD);
    EXPECT_LT(Pixel(Project(Vec3(0, 0, behind))).Sum() + 60, Pixel(Project(Vec3(2.0f, 0, behind))).Sum())
        << platform::ToString(quality);
  }
}

// A caster out of view goes into the shadow map only when its shadow can reach the view: the sun
// shines down and forward, so a ball high above the camera's view throws its shadow onto the floor in
// view, while one standing on the floor beside the view throws it beside the view.
TEST_F(RenderTest, ACasterOutOfViewCastsOnlyWhenItsShadowReachesTheView) {
  struct Case {
    const char* name;
    Vec3 at;
    bool casts;
  };
  const float behind = 1.0f / std::tan(60.0f * DEG2RAD);
  for (const Case c : {Case{"high above the view", Vec3(0, 6.0f, -2.0f), true},
                       Case{"on the floor beside the view", Vec3(-2.8f, 0.5f, 2.0f), false}}) {
    TearDown();
    Open(270, 480);
    BuildStage();
    MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f), Color(0.9f, 0.1f, 0.1f, 1.0f));
    ball.transform.SetPosition(c.at);
    world->Step();
    const Vec3 screen = Camera::Main(*world)->WorldToScreenPoint(c.at);
    ASSERT_TRUE(screen.x < 0 || screen.x > 270 || screen.y < 0 || screen.y > 480) << c.name;
    const long ballTriangles = static_cast<long>(ball.mesh->indices.size() / 3);  // the floor casts two more
    EXPECT_EQ(device->Renderer().ShadowTrianglesLastFrame() >= ballTriangles, c.casts) << c.name;
    if (c.casts) {
      const Vec3 shadow(c.at.x, 0.0f, c.at.z + c.at.y * behind);
      EXPECT_LT(Pixel(Project(shadow)).Sum() + 60, Pixel(Project(shadow + Vec3(1.0f, 0, 0))).Sum()) << c.name;
    }
  }
}

// A heavy closed mesh casts its shadow with a coarse copy of its triangles, and the shadow still falls
// where it should; an open (double-sided) one casts with every triangle.
TEST_F(RenderTest, AHeavyMeshCastsWithFewerTrianglesAndTheSameShadow) {
  const float behind = 1.0f / std::tan(60.0f * DEG2RAD);
  for (bool doubleSided : {false, true}) {
    TearDown();
    Open(270, 480);
    BuildStage();
    floor->castShadows = false;
    MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f, 128, 64), Color(0.9f, 0.1f, 0.1f, 1.0f));
    ball.transform.SetPosition(Vec3(0, 1.0f, 0));
    ball.GetMaterial().doubleSided = doubleSided;
    world->Step();
    const long triangles = static_cast<long>(ball.mesh->TriangleCount());
    const long cast = device->Renderer().ShadowTrianglesLastFrame();
    if (doubleSided) {
      EXPECT_EQ(cast, triangles);
    } else {
      EXPECT_LT(cast, triangles / 3);
    }
    EXPECT_LT(Pixel(Project(Vec3(0, 0, behind))).Sum() + 60, Pixel(Project(Vec3(2.0f, 0, behind))).Sum())
        << doubleSided;
  }
}

// Far away, a heavy mesh is drawn with its coarse triangles and looks the same; near, with all of them.
TEST_F(RenderTest, AHeavyMeshFarAwayDrawsItsCoarseTriangles) {
  struct Case {
    const char* name;
    float scale;  // of the ball, which stays at the same place
    bool coarse;
  };
  for (const Case c : {Case{"far and small", 0.25f, true}, Case{"near and big", 2.0f, false}}) {
    TearDown();
    Open(270, 480);
    BuildStage();
    Camera::Main(*world)->transform.SetPosition(Vec3(0, 2.5f, -12));
    MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f, 128, 64), Color(0.9f, 0.1f, 0.1f, 1.0f));
    ball.transform.SetPosition(Vec3(0, 1.0f, 0));
    ball.transform.SetLocalScale(Vec3(c.scale));
    world->Step();
    const long triangles = static_cast<long>(ball.mesh->TriangleCount());
    const long drawn = device->Renderer().TrianglesLastFrame() - 2;  // the floor's two
    EXPECT_EQ(drawn < triangles / 3, c.coarse) << c.name;
    const Rgb centre = Pixel(Project(Vec3(0, 1.0f, 0)));
    EXPECT_GT(centre.r, 2 * centre.g) << c.name;
  }
}

// Seen from below, the floor shows its back: left out unless its material is double-sided.
TEST_F(RenderTest, ABackFaceShowsOnlyOnADoubleSidedMaterial) {
  for (bool doubleSided : {false, true}) {
    TearDown();
    Open(270, 480);
    BuildStage();
    Camera& camera = *Camera::Main(*world);
    camera.clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    camera.transform.SetPosition(Vec3(0, -2.0f, -6));
    camera.transform.LookAt(Vec3(0, 0, 0));
    Material& m = floor->GetMaterial();
    m.shader = EShader::Unlit;
    m.doubleSided = doubleSided;
    world->Step();
    const Rgb below = Pixel(Project(Vec3(0, 0, 0)));
    if (doubleSided) {
      EXPECT_GT(below.Sum(), 600);
    } else {
      EXPECT_LT(below.Sum(), 30);
    }
  }
}

// The shadow map is drawn again only when a caster moves or changes shape, or the view moves it.
TEST_F(RenderTest, ShadowMapIsRedrawnOnlyWhenSomethingChanges) {
  Open(270, 480);
  BuildStage();
  MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f), Color(0.9f, 0.1f, 0.1f, 1.0f));
  ball.transform.SetPosition(Vec3(0, 1, 0));
  const platform::GlRenderer& renderer = device->Renderer();
  struct Step {
    const char* what;
    std::function<void()> change;
    int passes;
    bool ballShaded = false;  // a kept map still shades the frame
  };
  const std::vector<Step> steps{
      {"first frame", [] {}, 1},
      {"nothing changed", [] {}, 0},
      {"the ball moved", [&] { ball.transform.SetPosition(Vec3(0.3f, 1, 0)); }, 1},
      {"still again", [] {}, 0, true},
      {"the ball's mesh changed", [&] { ball.mesh->MarkChanged(); }, 1},
      {"the camera moved far", [&] { Camera::Main(*world)->transform.SetPosition(Vec3(3, 2.5f, -6)); }, 1},
  };
  for (const Step& step : steps) {
    step.change();
    world->Step();
    EXPECT_EQ(renderer.ShadowPassesLastFrame(), step.passes) << step.what;
    if (step.ballShaded) {
      const Rgb centre = Pixel(Project(Vec3(0.3f, 1.0f, 0)));
      EXPECT_GT(centre.r, 2 * centre.g);
    }
  }
}

// Under the same light box, only the part of the map where casters changed is drawn again: a ball that
// moves is drawn into the map alone, and the still one's shadow beside it stays.
TEST_F(RenderTest, OnlyThePartOfTheShadowMapWhereACasterMovedIsRedrawn) {
  Open(270, 480);
  BuildStage();
  floor->castShadows = false;
  MeshRenderer& moving = Add("Moving", content::MeshFactory::Sphere(0.3f), Color(0.9f, 0.1f, 0.1f, 1.0f));
  moving.transform.SetPosition(Vec3(-0.8f, 1.0f, 0.0f));
  MeshRenderer& still = Add("Still", content::MeshFactory::Sphere(0.3f), Color(0.1f, 0.1f, 0.9f, 1.0f));
  still.transform.SetPosition(Vec3(0.8f, 1.0f, 0.0f));
  const long ball = static_cast<long>(moving.mesh->TriangleCount());
  const platform::GlRenderer& renderer = device->Renderer();
  world->Step();
  EXPECT_EQ(renderer.ShadowTrianglesLastFrame(), 2 * ball) << "the first map has both";
  world->Step();  // still: nothing drawn, and the move that follows shows at once
  moving.transform.SetPosition(Vec3(-0.8f, 1.0f, 0.1f));
  world->Step();
  EXPECT_EQ(renderer.ShadowPassesLastFrame(), 1);
  EXPECT_EQ(renderer.ShadowTrianglesLastFrame(), ball) << "only the moving ball is drawn again";
  world->Step();
  const float behind = 1.0f / std::tan(60.0f * DEG2RAD);
  const int lit = Pixel(Project(Vec3(0.0f, 0, behind))).Sum();
  EXPECT_LT(Pixel(Project(Vec3(0.8f, 0, behind))).Sum() + 60, lit) << "the still ball's shadow stays";
  EXPECT_LT(Pixel(Project(Vec3(-0.8f, 0, behind + 0.1f))).Sum() + 60, lit) << "the moved ball's shadow moved along";
}

// At low quality casters that keep moving redraw the map every few frames; the first move after
// stillness and the last pose of a move still show.
TEST_F(RenderTest, MovingCastersRedrawTheShadowMapAtTheQualitysInterval) {
  struct Case {
    platform::ERenderQuality quality;
    std::vector<int> passes;  // after a first frame and a still one: six frames of moving, then stillness
  };
  const std::vector<Case> cases{
      {platform::ERenderQuality::Low, {1, 0, 1, 0, 0, 1, 0, 0, 1, 0}},
      {platform::ERenderQuality::High, {1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    TearDown();
    Open(270, 480, c.quality);
    BuildStage();
    MeshRenderer& ball = Add("Ball", content::MeshFactory::Sphere(0.5f), Color(0.9f, 0.1f, 0.1f, 1.0f));
    ball.transform.SetPosition(Vec3(0, 1, 0));
    for (size_t frame = 0; frame < c.passes.size(); ++frame) {
      if (frame >= 2 && frame < 8) ball.transform.SetPosition(Vec3(0.05f * static_cast<float>(frame), 1, 0));
      world->Step();
      EXPECT_EQ(device->Renderer().ShadowPassesLastFrame(), c.passes[frame])
          << platform::ToString(c.quality) << " frame " << frame;
    }
  }
}

// A surface whose texture has see-through texels drops them, opaque or blended.
TEST_F(RenderTest, SeeThroughTexelsOfASurfaceLeaveHoles) {
  struct Case {
    float opacity;
    int brightSum;  // the texture's white half over the black background
  };
  for (const Case c : {Case{1.0f, 600}, Case{0.5f, 300}}) {
    TearDown();
    Open(270, 480);
    BuildStage();
    Camera::Main(*world)->clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    auto halfClear = std::make_shared<Texture>(2, 1, Color(1.0f));
    halfClear->SetPixel(0, 0, Color(1.0f, 1.0f, 1.0f, 0.0f));
    halfClear->filterLinear = false;
    Material& m = floor->GetMaterial();
    m.shader = EShader::Unlit;
    m.SetTexture(Material::MAIN_TEX, halfClear);
    m.SetFloat("_Opacity", c.opacity);
    world->Step();
    const int left = Pixel(Project(Vec3(-2.5f, 0, 0))).Sum(), right = Pixel(Project(Vec3(2.5f, 0, 0))).Sum();
    EXPECT_LT(std::min(left, right), 30) << c.opacity;
    EXPECT_GT(std::max(left, right), c.brightSum) << c.opacity;
  }
}

TEST_F(RenderTest, BlendShapeChangeMovesTheSilhouette) {
  Open(270, 480);
  BuildStage();
  Mesh body = content::MeshFactory::Sphere(0.5f);
  std::vector<Vec3> grow(body.positions.size());
  for (size_t i = 0; i < grow.size(); ++i) grow[i] = Vec3(body.positions[i].x, 0, 0);  // twice as wide at 100
  body.AddBlendShape("wide", grow);
  SkinnedMeshRenderer& r = world->CreateObject("Body").AddComponent<SkinnedMeshRenderer>();
  r.SetSharedMesh(std::make_shared<Mesh>(body));
  auto m = std::make_shared<Material>();
  m->SetColor(Material::COLOR, Color(0.1f, 0.2f, 0.9f, 1.0f));
  r.SetSharedMaterial(m);
  r.transform.SetPosition(Vec3(0, 1, 0));
  const Vec2 probe = Project(Vec3(0.8f, 1, 0));
  world->Step();
  const Rgb before = Pixel(probe);
  r.SetBlendShapeWeight(0, 100.0f);
  world->Step();
  const Rgb after = Pixel(probe);
  EXPECT_LT(before.b, before.r + 40);  // floor or background: not blue
  EXPECT_GT(after.b, after.r + 60);    // the widened body covers it now
}

TEST_F(RenderTest, TransparentObjectBlendsWithWhatIsBehind) {
  Open(270, 480);
  BuildStage();
  Add("Back", content::MeshFactory::Box(Vec3(3, 3, 0.1f)), Color(0.1f, 0.9f, 0.1f, 1.0f))
      .transform.SetPosition(Vec3(0, 1, 2));
  MeshRenderer& glass = Add("Glass", content::MeshFactory::Box(Vec3(1, 1, 0.1f)), Color(0.9f, 0.1f, 0.1f, 1.0f));
  glass.transform.SetPosition(Vec3(0, 1, 0));
  glass.GetMaterial().SetFloat("_Opacity", 0.5f);
  world->Step();
  const Rgb c = Pixel(Project(Vec3(0, 1, 0)));
  EXPECT_GT(c.r, 60);
  EXPECT_GT(c.g, 60);
}

TEST_F(RenderTest, UiImageLandsAtItsAnchorAtTwoWindowSizes) {
  for (const auto& [w, h] : {std::pair{270, 480}, std::pair{540, 960}}) {
    TearDown();
    Open(w, h);
    SceneObject& canvasObject = world->CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
    SceneObject& panel = world->CreateObject("Panel", &canvasObject);
    RectTransform& rt = panel.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(1.0f, 0.0f);  // bottom-right corner
    rt.pivot = Vec2(1.0f, 0.0f);
    rt.sizeDelta = Vec2(216.0f, 384.0f);  // a fifth of the reference width and height
    panel.AddComponent<Image>().color = Color(1.0f, 0.0f, 1.0f, 1.0f);
    world->Step();
    const Rgb inside = Pixel(Vec2(w * 0.9f, h * 0.1f));
    const Rgb outside = Pixel(Vec2(w * 0.7f, h * 0.1f));
    EXPECT_GT(inside.r, 200) << w;
    EXPECT_GT(inside.b, 200) << w;
    EXPECT_LT(inside.g, 40) << w;
    EXPECT_FALSE(outside.r > 200 && outside.b > 200 && outside.g < 40) << w;
  }
}

TEST_F(RenderTest, TextDrawsGlyphPixels) {
  Open(270, 480);
  SceneObject& canvasObject = world->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<RectTransform>();
  SceneObject& label = world->CreateObject("Label", &canvasObject);
  RectTransform& rt = label.AddComponent<RectTransform>();
  rt.sizeDelta = Vec2(800, 200);
  Text& text = label.AddComponent<Text>();
  text.text = "LEVEL 1";
  text.fontSize = 120;
  text.color = Color(1.0f);
  world->Step();
  int white = 0;
  for (int y = 200; y < 280; ++y)
    for (int x = 20; x < 250; ++x) white += Pixel(Vec2(x, y)).Sum() > 600;
  EXPECT_GT(white, 200);
}

TEST_F(RenderTest, ScreenshotHasTheWindowSize) {
  Open(200, 320);
  const support::TempFolder folder("render");
  const std::string path = (folder / "screenshot.png").string();
  device->CaptureNextFrame(path);
  world->Step();
  ASSERT_TRUE(std::filesystem::exists(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  unsigned char header[24] = {};
  ASSERT_EQ(std::fread(header, 1, 24, f), 24u);
  std::fclose(f);
  const auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 200);
  EXPECT_EQ(be32(20), 320);
}

}  // namespace
