#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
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
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void BeginFrame(int width, int height, engine::Color clear);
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
  // For textures known only by address (the UI's sprites): reused while the size matches.
  GLuint TextureFor(const engine::Texture* texture);
  // RGBA rows from top to bottom, the way image files store them.
  std::vector<std::uint8_t> ReadPixels() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DrawCallsLastFrame() const { return drawCalls_; }

 private:
  struct GpuMesh {
    std::weak_ptr<char> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    long lastUsed = 0;
  };
  struct GpuTexture {
    std::weak_ptr<engine::Texture> source;
    bool tracked = false;
    int width = 0, height = 0;
    GLuint id = 0;
    std::uint64_t version = 0;
    long lastUsed = 0;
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
    float depth;
  };

  GpuMesh* MeshFor(const engine::Renderer& r);
  void Upload(GpuMesh& g, const engine::Renderer& r);
  void DrawItemWith(const DrawItem& item, GlShader& shader, bool shadowPass);
  void DrawParticles(engine::World& world, const RenderView& view);
  void DrawQuads(const std::vector<QuadVertex>& vertices, const engine::Texture* texture, bool alphaOnly,
                 const engine::Mat4& viewProj);
  void CollectGarbage();
  void EnsureShadowMap();
  GLuint Bind(GpuTexture& g, const engine::Texture& t);

  GlShader scene_, depth_, quad_;
  std::unordered_map<const void*, GpuMesh> meshes_;
  std::unordered_map<const engine::Texture*, GpuTexture> textures_;
  std::shared_ptr<engine::Texture> white_;
  std::shared_ptr<engine::Texture> dot_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  std::unordered_map<const engine::Texture*, GpuTarget> targets_;
  GLuint drawFbo_ = 0;  // where the scene draws: the screen (0) or a camera's target
  int drawWidth_ = 1, drawHeight_ = 1;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  engine::Mat4 lightViewProj_{1.0f};
  int width_ = 1, height_ = 1;
  long frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace platform
