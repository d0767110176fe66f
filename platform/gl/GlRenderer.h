#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "platform/RenderQuality.h"
#include "platform/gl/GlShader.h"

namespace platform {

// Where the scene is seen from this frame.
struct RenderView {
  engine::Mat4 view{1.0f};
  engine::Mat4 projection{1.0f};
  engine::Vec3 position{0.0f};
  engine::Vec3 forward{0.0f, 0.0f, 1.0f};
  int width = 1;
  int height = 1;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers shown
  bool shadows = true;
};

// A textured quad in world or screen space, for particles and the UI.
struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// Draws the engine's render model with OpenGL 3.3: soft toon lighting from the first directional
// light with a shadow map, transparent surfaces sorted back to front, particles as camera-facing quads.
// Only what a view's frustum holds is drawn; closed meshes show their front faces only. The scene of
// a frame goes straight to the screen, or into a target of the quality's kind (multisampled, or plain
// and then edge-smoothed) that lands on the screen at FinishScene, before the UI is drawn over it.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The quality's multisampling, edge smoothing and shadow map apply from the next frame on.
  void SetQuality(const RenderQualitySettings& quality);
  const RenderQualitySettings& Quality() const { return quality_; }
  void BeginFrame(int width, int height, engine::Color clear);
  // Puts the frame's scene on the screen (resolving or smoothing it); the UI draws after this.
  void FinishScene();
  // Flushes the frame and waits until the one before it is done, so that the driver never queues
  // frames up (a software rasteriser would otherwise hold ever more of them).
  void EndFrame();
  void DrawScene(engine::World& world, const RenderView& view);
  // Binds a camera's target texture (made on first use) for the draws that follow, cleared; the
  // view's size is the texture's. EndTarget goes back to the screen.
  void BeginTarget(const std::shared_ptr<engine::Texture>& target, engine::Color clear);
  void EndTarget();
  // Screen-pixel quads (origin bottom-left) grouped by texture; alphaOnly reads the red channel as alpha (glyphs).
  void DrawScreenQuads(const std::vector<QuadVertex>& vertices, const engine::Texture* texture, bool alphaOnly);
  // World quads (the world-space canvases) seen through viewProj, depth-tested without writing depth.
  void DrawWorldQuads(const std::vector<QuadVertex>& vertices, const engine::Texture* texture, bool alphaOnly,
                      const engine::Mat4& viewProj);
  GLuint TextureFor(const std::shared_ptr<engine::Texture>& texture);
  // Uploads a texture nothing changes again (the font's atlas) and frees its pixels in memory; the
  // GPU's copy stays while the texture lives.
  void UploadAndFreePixels(const std::shared_ptr<engine::Texture>& texture);
  // For textures known only by address (the UI's sprites): reused while the size matches.
  GLuint TextureFor(const engine::Texture* texture);
  // RGBA rows from top to bottom, the way image files store them.
  std::vector<std::uint8_t> ReadPixels() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DrawCallsLastFrame() const { return drawCalls_; }
  long TrianglesLastFrame() const { return triangles_; }  // of the views; the shadow map's apart
  long ShadowTrianglesLastFrame() const { return shadowTriangles_; }
  int MeshUploadsLastFrame() const { return meshUploads_; }
  int ShadowPassesLastFrame() const { return shadowPasses_; }

 private:
  struct GpuMesh {
    std::weak_ptr<char> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // The coarse triangles of a heavy mesh: its shadow, and its look when small in the view.
    GLuint coarseVao = 0, coarseIbo = 0;
    GLsizei coarseIndexCount = 0;  // 0: it has none
    std::uint64_t version = 0;
    long lastUsed = 0;
    bool seeThrough = false;  // some vertex colour is not fully opaque
  };
  struct GpuTexture {
    std::weak_ptr<engine::Texture> source;
    bool tracked = false;
    int width = 0, height = 0;
    GLuint id = 0;
    std::uint64_t version = 0;
    long lastUsed = 0;
    bool seeThrough = false;  // some texel is not fully opaque (or, for a camera's target, may not be)
    bool onlyCopy = false;    // the texture's pixels were freed: this is the one copy left
  };
  struct GpuTarget {
    std::weak_ptr<engine::Texture> source;
    GLuint fbo = 0, depth = 0, color = 0;
    int width = 0, height = 0;
  };
  struct DrawItem {
    const engine::Renderer* renderer;
    const engine::Material* material;
    GpuMesh* mesh;
    engine::Bounds bounds;  // the box it is culled by
    float depth;
    bool blended;
    bool small = false;          // so small in the view that its coarse triangles look the same
    bool shadowReaches = false;  // within the shadow map's box and some caster's reach
  };
  // What the shadow map was drawn from: redrawn only when the light's box or a caster changes.
  struct CasterState {
    const engine::Renderer* renderer;
    engine::Mat4 model;
    std::uint64_t version;
    engine::Vec4 footprint;  // where it falls on the map: least x, y and greatest x, y in the light's clip space
    bool operator==(const CasterState&) const = default;
  };
  // A variant of the scene shader and the DrawScene call whose view values it was last given.
  struct SceneProgram {
    std::unique_ptr<GlShader> shader;
    long viewValues = -1;
  };
  // What every draw of a view shares.
  struct SceneView {
    engine::Mat4 viewProj{1.0f}, lightViewProj{1.0f};
    engine::Vec3 lightDir{0.0f}, lightColor{1.0f}, ambient{0.0f}, cameraPos{0.0f};
    float rim = 0.0f;
    float shadowStrength = 0.0f;  // 0: no shadows in this view
  };
  // The frame's scene before it reaches the screen: multisampled renderbuffers, or a colour texture
  // for the smoothing pass.
  struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;  // multisampled: where it is resolved first
    int width = 0, height = 0, samples = 0;
    bool texture = false;
  };

  GpuMesh* MeshFor(const engine::Renderer& r);
  void Upload(GpuMesh& g, const engine::Renderer& r);
  void DrawDepth(const DrawItem& item);
  void Release(GpuMesh& g);
  void DrawLit(const DrawItem& item);
  // coarse: with the mesh's coarse triangles, where it has them.
  void DrawMesh(const GpuMesh& mesh, long& triangles, bool coarse = false);
  // The scene's vertex attributes, for the bound vertex array and buffer.
  static void SetVertexLayout();
  GlShader& SceneShader(unsigned variant);
  void DrawParticles(engine::World& world, const RenderView& view);
  void DrawQuads(const std::vector<QuadVertex>& vertices, const engine::Texture* texture, bool alphaOnly,
                 const engine::Mat4& viewProj);
  void CollectGarbage();
  void EnsureShadowMap();
  void EnsureSceneTarget();
  void ReleaseSceneTarget();
  enum class EShadowRedraw { None, BeforeView, AfterView };
  // Whether the shadow map is drawn again this frame, and when; the casters' state is kept for the draw.
  EShadowRedraw PlanShadowMap(const std::vector<DrawItem>& casters, const engine::Mat4& lightViewProj);
  void DrawShadowMap(const std::vector<DrawItem>& casters);
  GpuTexture& TextureStateFor(const std::shared_ptr<engine::Texture>& texture);
  GLuint Bind(GpuTexture& g, const engine::Texture& t);

  GlShader depth_, quad_, smooth_;
  std::array<SceneProgram, 64> scenePrograms_;
  SceneView sceneView_;
  long sceneViews_ = 0;  // DrawScene calls so far
  RenderQualitySettings quality_ = SettingsFor(ERenderQuality::High);
  SceneTarget sceneTarget_;
  GLuint screenFbo_ = 0;  // where this frame's scene goes: the scene target, or the screen
  GLuint emptyVao_ = 0;
  GLsync previousFrame_ = nullptr;
  std::vector<CasterState> shadowCasters_, plannedCasters_;
  engine::Vec4 redrawRegion_{-1.0f, -1.0f, 1.0f, 1.0f};  // the part of the map the planned redraw covers
  bool shadowValid_ = false;
  bool shadowCastersStill_ = true;  // the last look found the casters as drawn
  long shadowDrawnFrame_ = 0;
  std::unordered_map<const void*, GpuMesh> meshes_;
  std::unordered_map<const engine::Texture*, GpuTexture> textures_;
  std::shared_ptr<engine::Texture> white_;
  std::shared_ptr<engine::Texture> dot_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  std::unordered_map<const engine::Texture*, GpuTarget> targets_;
  GLuint drawFbo_ = 0;  // where the scene draws: the screen (0) or a camera's target
  int drawWidth_ = 1, drawHeight_ = 1;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  engine::Mat4 lightViewProj_{1.0f};
  int width_ = 1, height_ = 1;
  long frame_ = 0;
  int drawCalls_ = 0;
  long triangles_ = 0, shadowTriangles_ = 0;
  int meshUploads_ = 0;
  int shadowPasses_ = 0;
};

}  // namespace platform
