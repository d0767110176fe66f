/*
 * Draws a world's meshes, shadows and particles with OpenGL, plus batches of quads. BeginFrame
 * picks where the frame goes: straight to the screen, or into an off-screen target that
 * FinishScene resolves or smooths onto the screen. BeginTarget and EndTarget divert drawing into a
 * texture in between, and EndFrame closes the frame. DrawScene culls the renderers, sorts them
 * into queues, plans the shadow map, then draws opaque, transparent and particles in that order.
 * Meshes, textures and texture targets have GPU copies cached by object address, refreshed when
 * versions differ and freed by CollectGarbage. Calls need the OpenGL context to be current, from
 * the constructor to the destructor.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "platform/gl/Shaders.h"

namespace platform {

using namespace engine;

namespace {

// Position 3, normal 3, texture coordinate 2 and colour 4. Upload writes the floats in this order
// and SetVertexLayout describes them, so the three change together.
constexpr int kFloatsPerVertex = 12;
constexpr float SMALL_SPAN = 0.2f;  // of the view's height, below which a heavy mesh draws its coarse copy

// The scene shader's variants: each bit is one of its defines.
enum SceneVariant : unsigned { TEXTURED = 1, PAINTED = 2, CUTOUT = 4, UNLIT = 8, SHADOWED = 16, SOFT_SHADOWS = 32 };
// Entry i belongs to the SceneVariant bit 1 << i, so both lists must keep the same order: SHADOWED
// is 16, bit 4, and stands at index 4.
constexpr const char* kSceneDefines[] = {"TEXTURED", "PAINTED", "CUTOUT", "UNLIT", "SHADOWED", "SOFT_SHADOWS"};

// Variant 5 (TEXTURED and CUTOUT) gives two lines, "#define TEXTURED" and "#define CUTOUT";
// variant 0 gives an empty string.
std::string DefinesOf(unsigned variant) {
  std::string defines;
  for (unsigned bit = 0; bit < std::size(kSceneDefines); ++bit)
    if (variant & (1u << bit)) defines += std::string("#define ") + kSceneDefines[bit] + "\n";
  return defines;
}

// Light boxes this close (in clip units: a hundredth of the map is 0.02) cast the same shadows to the eye.
bool NearlySame(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > 0.02f) return false;
  return true;
}

// Alpha is the fourth byte of a texel, hence the start at 3 and the step of 4. An opaque texture
// is scanned to its end, so Bind does this once per upload and keeps the answer.
bool HasSeeThroughTexels(const Texture& t) {
  for (size_t i = 3; i < t.pixels.size(); i += 4)
    if (t.pixels[i] < 255) return true;
  return false;
}

// A coarser set of a mesh's triangles, for the shadow map and for when the mesh is small in the view,
// or nothing for a mesh light enough as it is:
// the vertices in one cell of a grid over the mesh are drawn as the first of them, and triangles that
// fold to a line or a point are left out. It indexes the same vertices, so it follows every pose and
// blend shape, and its triangles keep their winding. Parts thinner than a cell would fold away, so it
// is kept to the big, finely divided rounded meshes (a patient's body).
std::vector<std::uint32_t> CoarseIndices(const Mesh& m) {
  // Below this the empty result leaves coarseIndexCount at 0, and DrawMesh falls back to the full
  // triangles.
  constexpr std::size_t MIN_TRIANGLES = 10000;
  constexpr float CELLS = 24.0f;  // across the mesh's longest side
  if (m.TriangleCount() < MIN_TRIANGLES || m.positions.empty()) return {};
  Vec3 lo = m.positions.front(), hi = lo;
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A mesh 1.8 units along its longest side gets cells of 0.075. The 1e-6 floor keeps the divisor
  // above zero when the vertices all coincide.
  const float cell = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f}) / CELLS;
  std::unordered_map<std::uint64_t, std::uint32_t> firstInCell;
  firstInCell.reserve(m.positions.size());
  std::vector<std::uint32_t> drawnAs(m.positions.size());
  for (std::uint32_t i = 0; i < m.positions.size(); ++i) {
    // Subtracting the least corner makes the coordinates non-negative before they are cut to whole
    // cells; a vertex on the far face lands at about 24.
    const glm::uvec3 c((m.positions[i] - lo) / cell);
    // Cell numbers this small fit easily in 21 bits each, so two different cells cannot share a
    // key.
    const std::uint64_t key = (std::uint64_t{c.x} << 42) | (std::uint64_t{c.y} << 21) | c.z;
    // try_emplace leaves an existing entry alone, so the lowest vertex index in a cell stands for
    // the whole cell.
    drawnAs[i] = firstInCell.try_emplace(key, i).first->second;
  }
  std::vector<std::uint32_t> coarse;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t a = drawnAs[m.indices[t]], b = drawnAs[m.indices[t + 1]], c = drawnAs[m.indices[t + 2]];
    // Two equal corners mean the triangle collapsed inside a cell and would cover no area. Keeping
    // a, b, c in their old order is what preserves the winding.
    if (a != b && b != c && a != c) coarse.insert(coarse.end(), {a, b, c});
  }
  return coarse;
}

// The texels are white even where alpha is 0, so linear filtering at the rim blends towards white
// and not towards a dark fringe.
std::shared_ptr<Texture> SoftDot() {
  auto t = std::make_shared<Texture>(64, 64, Color(1.0f, 1.0f, 1.0f, 0.0f));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The distance from the middle in half-widths: 0 at the centre, 1 at the edge's midpoint and
      // above 1 in the corners, where the clamp below gives alpha 0.
      const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) / 32.0f - Vec2(1.0f));
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // The factor 2.2 flattens the middle: alpha is full out to a distance of about 0.33, then
      // falls, to 0.55 at 0.5 and 0 at the edge.
      t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::min(1.0f, a * a * 2.2f)));
    }
  return t;
}

// Materials carry their fade under different names, so the four values are multiplied, with a
// default of 1: 0.5 under two of the names gives 0.25.
float Opacity(const Material& m) {
  return m.GetFloat("_Opacity", 1.0f) * m.GetFloat("_opacity", 1.0f) * m.GetFloat("_opacity1", 1.0f) *
         m.GetFloat("_fade", 1.0f);
}

// A material counted here goes to the blended queue, which writes no depth, and casts no shadow.
// The 0.999 leaves room for rounding in a value meant to be 1.
bool IsTransparent(const Material& m) {
  return m.transparent || m.shader == EShader::Transparent || Opacity(m) < 0.999f ||
         m.GetColor(Material::COLOR).a < 0.999f;
}

// The six planes of a view-projection's clip volume (OpenGL's -w..w depth), inward facing.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProj) {
    // GLM stores columns, so after the transpose m[i] is row i of the view-projection, whose dot
    // product with a point gives clip coordinate i.
    const glm::mat4 m = glm::transpose(viewProj);
    for (int axis = 0; axis < 3; ++axis) {
      // A point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0; the two sums of
      // rows are those tests as planes. They are not normalised, which is enough for a test of
      // sign.
      planes[axis * 2] = m[3] + m[axis];
      planes[axis * 2 + 1] = m[3] - m[axis];
    }
  }
  bool Sees(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      // The second term is how far the box reaches along the plane's normal. If even its most
      // inward corner is behind the plane, the box is outside. A box near an edge of the volume
      // can still pass while outside, which costs a draw but loses nothing visible.
      if (glm::dot(n, b.center) + glm::dot(glm::abs(n), b.extents) + p.w < 0.0f) return false;
    }
    return true;
  }
};

// The sideways extent (left, right, bottom, top in the light's view) of the shadow box: what the view
// sees within the shadow distance, within the square of `radius` around the focus, on a coarse grid
// so that small camera moves keep the same box (and the same map).
Vec4 ShadowSide(const RenderView& view, const Mat4& lightView, float radius, float distance) {
  const Mat4 toWorld = glm::inverse(view.projection * view.view);
  // Starts crossed over, least at the far end and greatest at the near end, so the first points
  // set both.
  Vec2 lo(radius), hi(-radius);
  for (int corner = 0; corner < 4; ++corner) {
    const Vec2 ndc(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f);
    const Vec4 n = toWorld * Vec4(ndc, -1.0f, 1.0f), f = toWorld * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 nearPoint = Vec3(n) / n.w, farPoint = Vec3(f) / f.w;
    const Vec3 ray = farPoint - nearPoint;
    const float along = glm::dot(ray, view.forward);
    // The share of the ray to keep, measured along the view direction from the near plane: a ray
    // 100 deep with a distance of 20 is cut at 0.2. A shorter ray is kept whole.
    const float reach = along > 0.0f ? std::min(1.0f, distance / along) : 1.0f;
    for (const Vec3 p : {nearPoint, nearPoint + ray * reach}) {
      // The light's view looks at the focus, so x and y are offsets from the focus and can be held
      // against the radius directly.
      const Vec2 q(lightView * Vec4(p, 1.0f));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  // With a radius of 16 the step is 1, and an extent of 3.4 to 7.2 becomes 3 to 8. Rounding goes
  // outward, so the snapped box still holds what the view sees.
  const float step = radius / 16.0f;
  lo = glm::max(glm::floor(lo / step) * step, Vec2(-radius));
  hi = glm::min(glm::ceil(hi / step) * step, Vec2(radius));
  // The clamped extent is empty when the view misses the square; the whole square then keeps the
  // projection from dividing by zero.
  if (hi.x <= lo.x || hi.y <= lo.y) return Vec4(-radius, radius, -radius, radius);
  return Vec4(lo.x, hi.x, lo.y, hi.y);
}

// The box a caster's shadow can fall in: the caster stretched away from the light.
Bounds ShadowVolume(Bounds caster, Vec3 towardLight, float reach) {
  // The result is one axis-aligned box round both ends of the sweep, larger than the shadow
  // itself, so tests against it err towards keeping a caster.
  Bounds swept = caster;
  swept.center -= towardLight * reach;
  swept.Encapsulate(caster);
  return swept;
}

// Where a box falls on a light's map: its corners' least and greatest x and y in the light's clip space.
Vec4 Footprint(const Bounds& b, const Mat4& lightViewProj) {
  // Starts inverted so that the first corner replaces both ends. The result can run past -1..1 for
  // a box partly off the map; DrawShadowMap clamps it.
  Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
    const Vec4 p = lightViewProj * Vec4(b.center + b.extents * sign, 1.0f);
    lo = glm::min(lo, Vec2(p) / p.w);
    hi = glm::max(hi, Vec2(p) / p.w);
  }
  return Vec4(lo, hi);
}

// Footprints hold the least corner in x and y and the greatest in z and w, so the halves are
// merged separately.
Vec4 Union(const Vec4& a, const Vec4& b) {
  return Vec4(glm::min(Vec2(a), Vec2(b)), glm::max(Vec2(a.z, a.w), Vec2(b.z, b.w)));
}

// Boxes that just touch count as overlapping, so a caster on the edge of a redrawn region is drawn
// again.
bool Overlap(const Vec4& a, const Vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

// Blend shapes move vertices past the rest pose's box: allow for that before leaving a mesh out.
Bounds CullingBounds(const Renderer& r) {
  Bounds b = r.WorldBounds();
  // The drawn mesh must exist here; DrawScene tests it for null before asking for these bounds.
  const bool shaped = r.DrawnMesh()->BlendShapeCount() > 0;
  // An extent of 1 becomes 1.51 with blend shapes and 1.06 without. The added 0.01 gives a flat
  // mesh some thickness, which scaling alone cannot.
  b.extents = b.extents * (shaped ? 1.5f : 1.05f) + Vec3(0.01f);
  return b;
}

}  // namespace

// The vertex array records the QuadVertex layout once: position at location 0, texture coordinate
// at 2 after 3 floats, colour at 3 after 5 floats. Location 1 holds the normal in mesh layouts and
// stays off, since quads have none.
GlRenderer::GlRenderer()
    : depth_("depth", shaders::DEPTH_VS, shaders::DEPTH_FS),
      quad_("quad", shaders::QUAD_VS, shaders::QUAD_FS),
      smooth_("smooth", shaders::SMOOTH_VS, shaders::SMOOTH_FS),
      white_(std::make_shared<Texture>(1, 1, Color(1.0f))),
      dot_(SoftDot()) {
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  // A core profile draws nothing without a bound vertex array, even when no attribute is read;
  // FinishScene uses this one.
  glGenVertexArrays(1, &emptyVao_);
  // Makes the map even if no light casts shadows, because DrawScene binds its texture in either
  // case.
  EnsureShadowMap();
}

GlRenderer::~GlRenderer() {
  for (auto& [key, g] : meshes_) Release(g);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  // A target's colour is a texture that textures_ owns and the loop above has freed, leaving its
  // framebuffer and depth buffer.
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  ReleaseSceneTarget();
  if (previousFrame_) glDeleteSync(previousFrame_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadVbo_);
}

// The shadow map is rebuilt here, the scene target at the next BeginFrame. Call this between
// frames, since a rebuild leaves framebuffer 0 bound whatever drawFbo_ holds. Setting the quality
// again also retries a scene target that the driver refused earlier.
void GlRenderer::SetQuality(const RenderQualitySettings& quality) {
  quality_ = quality;
  EnsureShadowMap();
}

void GlRenderer::EnsureShadowMap() {
  if (shadowFbo_ && shadowSize_ == quality_.shadowMapSize) return;
  if (shadowFbo_) {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
  }
  shadowSize_ = quality_.shadowMapSize;
  // The new texture has no contents, so PlanShadowMap must not keep it: with this flag off it asks
  // for a full redraw before the view.
  shadowValid_ = false;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Compared in hardware: one filtered lookup gives four depth tests.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so colour writes and reads are switched off; OpenGL can
  // otherwise count the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ReleaseSceneTarget() {
  SceneTarget& t = sceneTarget_;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  // color names a texture or a renderbuffer depending on the flag, and the two have separate name
  // spaces, so the flag must still be the one the target was made with.
  if (t.texture) glDeleteTextures(1, &t.color);
  else if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
  if (t.resolveColor) glDeleteRenderbuffers(1, &t.resolveColor);
  // Clears the names, so a second release does nothing and the next EnsureSceneTarget builds
  // afresh.
  t = SceneTarget{};
}

void GlRenderer::EnsureSceneTarget() {
  // Multisampling wins over smoothing: 4 samples give a multisampled renderbuffer whatever
  // edgeSmoothing says, 0 samples with smoothing give a texture for the smoothing shader to read,
  // and 0 without smoothing gives no target at all.
  const bool texture = quality_.samples == 0 && quality_.edgeSmoothing;
  const int samples = quality_.samples;
  SceneTarget& t = sceneTarget_;
  if (!texture && samples == 0) {
    ReleaseSceneTarget();
    return;
  }
  if (t.fbo && t.width == width_ && t.height == height_ && t.samples == samples && t.texture == texture) return;
  ReleaseSceneTarget();
  t.width = width_;
  t.height = height_;
  t.samples = samples;
  t.texture = texture;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (texture) {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  // With a texture, samples is 0, which OpenGL treats as plain storage, so one call serves both
  // kinds. Colour and depth must have equal sample counts for the framebuffer to be complete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!texture) {
    // Resolving needs the same format on both sides, which the screen's may not have: resolve
    // into a plain target of the scene's own format, then copy that to the screen.
    glGenFramebuffers(1, &t.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glGenRenderbuffers(1, &t.resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.resolveColor);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) {
    // The driver cannot make this target: draw straight to the screen instead.
    ReleaseSceneTarget();
    // Changing the stored quality stops the same failure from being tried again in each frame.
    quality_.samples = 0;
    quality_.edgeSmoothing = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::BeginFrame(int width, int height, Color clear) {
  // The frame number stamps lastUsed on cached objects and times the shadow map's redraws.
  ++frame_;
  drawCalls_ = 0;
  triangles_ = 0;
  shadowTriangles_ = 0;
  meshUploads_ = 0;
  shadowPasses_ = 0;
  // A window can report a size of 0; at least 1 keeps the target's storage valid and the texel
  // size in FinishScene finite. The size must be set before EnsureSceneTarget reads it.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  EnsureSceneTarget();
  // This is 0 when there is no scene target, and framebuffer 0 is the screen itself. EndTarget
  // then binds whichever it is.
  screenFbo_ = sceneTarget_.fbo;
  EndTarget();
  glViewport(0, 0, width_, height_);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // glClear leaves depth alone while the depth mask is off, so the mask goes on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The target must not be null. Drawing goes into it until EndTarget; width_ and height_ keep the
// frame's size meanwhile.
void GlRenderer::BeginTarget(const std::shared_ptr<Texture>& target, Color clear) {
  GpuTarget& t = targets_[target.get()];
  // Comes before the comparison because it makes or resizes the texture's storage, and the id it
  // returns is what gets attached.
  const GLuint color = TextureFor(target);
  // The entry is found by address, which a new texture can inherit from a freed one; the weak
  // pointer tells them apart. A recreated GPU texture or a new size also calls for fresh depth
  // storage and attachments.
  if (t.source.lock() != target || t.color != color || t.width != target->width || t.height != target->height) {
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    if (!t.depth) glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width, target->height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.source = target;
    t.color = color;
    t.width = target->width;
    t.height = target->height;
  }
  // Remembered so that DrawShadowMap, which binds its own framebuffer in the middle of a scene,
  // can come back here.
  drawFbo_ = t.fbo;
  drawWidth_ = t.width;
  drawHeight_ = t.height;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, drawWidth_, drawHeight_);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::FinishScene() {
  // Zero means that drawing goes straight to the screen or that the scene was already finished.
  // The caller can therefore finish early, draw quads on the screen itself, and let EndFrame call
  // this again without effect.
  if (!screenFbo_) return;
  if (sceneTarget_.texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    smooth_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.color);
    glUniform1i(smooth_.Uniform("uScene"), 0);
    // The size of one texel in texture coordinates: 1/1920 across for a width of 1920.
    glUniform2f(smooth_.Uniform("uTexel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex buffer: the vertex shader has to place the three corners by
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
  } else {
    // The first blit merges the samples into the single-sampled target, the second copies that to
    // the screen.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget_.resolveFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Must come before EndTarget, which copies this value into drawFbo_ and would otherwise bind the
  // finished target again.
  screenFbo_ = 0;
  EndTarget();
}

// Marks the end of this frame's commands with a fence, then waits for the fence of the frame
// before, so the processor stays about one frame ahead of the GPU. The flush sends the new fence
// on its way, since nothing here waits for it until the next call.
void GlRenderer::EndFrame() {
  FinishScene();
  const GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (previousFrame_) {
    // The timeout is in nanoseconds, 5 seconds in all; after it the frame goes on regardless.
    glClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
    glDeleteSync(previousFrame_);
  }
  previousFrame_ = current;
}

// Goes back to the frame's own target, the scene target or the screen, without clearing what is
// already drawn there.
void GlRenderer::EndTarget() {
  drawFbo_ = screenFbo_;
  drawWidth_ = width_;
  drawHeight_ = height_;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

GLuint GlRenderer::TextureFor(const std::shared_ptr<Texture>& texture) { return TextureStateFor(texture).id; }

// Uploads first, then drops the pixels from main memory. The texture must not be null. onlyCopy
// keeps CollectGarbage from freeing the GPU copy for lack of use, as it could not be uploaded
// again; it goes when the texture itself does.
void GlRenderer::UploadAndFreePixels(const std::shared_ptr<Texture>& texture) {
  TextureStateFor(texture).onlyCopy = true;
  texture->pixels.clear();
  texture->pixels.shrink_to_fit();
}

// Finds or makes the GPU copy and binds it to the active texture unit, which DrawLit counts on. A
// null texture stands for plain white, so that it leaves colours unchanged when multiplied.
GlRenderer::GpuTexture& GlRenderer::TextureStateFor(const std::shared_ptr<Texture>& texture) {
  const std::shared_ptr<Texture>& t = texture ? texture : white_;
  GpuTexture& g = textures_[t.get()];
  // A new texture can sit at a freed one's address. The weak pointer no longer matches then, and
  // version 0 makes Bind upload the newcomer.
  if (!g.tracked || g.source.lock() != t) {
    g.source = t;
    g.tracked = true;
    g.version = 0;
  }
  Bind(g, *t);
  return g;
}

// A bare pointer gives no owner to watch, so a changed size is taken as the sign of a different
// texture, and the entry is freed after going unused.
GLuint GlRenderer::TextureFor(const Texture* texture) {
  if (!texture) return TextureFor(white_);
  GpuTexture& g = textures_[texture];
  if (g.width != texture->width || g.height != texture->height) g.version = 0;
  return Bind(g, *texture);
}

// Uploads when the versions differ and leaves the texture bound to the active unit in any case.
GLuint GlRenderer::Bind(GpuTexture& g, const Texture& t) {
  if (!g.id) glGenTextures(1, &g.id);
  g.lastUsed = frame_;
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (t.renderTarget) {
    // Its pixels come from the camera that draws into it; only its storage is made here.
    if (g.width != t.width || g.height != t.height) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      g.width = t.width;
      g.height = t.height;
      g.version = t.version;
      // The GPU-side pixels are not examined, so the texture is taken to have see-through parts
      // and is drawn with the CUTOUT variant.
      g.seeThrough = true;
    }
    return g.id;
  }
  // With no pixels in memory the last upload stays in use, which is what keeps a texture alive
  // after UploadAndFreePixels. Otherwise pixels must hold width * height * 4 bytes, as OpenGL
  // reads that many.
  if (g.version != t.version && t.width > 0 && t.height > 0 && !t.pixels.empty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    const GLint filter = t.filterLinear ? GL_LINEAR : GL_NEAREST;
    // Repeating textures (tiles, guide lines) are seen at a slant and far away: give them mipmaps.
    if (t.repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.repeat ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t.version;
    g.width = t.width;
    g.height = t.height;
    g.seeThrough = HasSeeThroughTexels(t);
  }
  return g.id;
}

// Copies are kept per renderer, not per mesh, because each renderer can draw its own posed
// positions and normals. Returns null when there is nothing to draw.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const Renderer& r) {
  const Mesh* mesh = r.DrawnMesh();
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
  GpuMesh& g = meshes_[&r];
  // The token tells a new renderer from a dead one at the same address. The buffers are reused,
  // and version 0 makes Upload send the triangles as well as the vertices.
  if (g.owner.lock() != r.LivenessToken().lock()) {
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.owner = r.LivenessToken();
    g.version = 0;
  }
  g.lastUsed = frame_;
  if (g.version != r.DrawnVersion()) Upload(g, r);
  return &g;
}

void GlRenderer::Upload(GpuMesh& g, const Renderer& r) {
  ++meshUploads_;
  const Mesh& m = *r.DrawnMesh();
  // A posed renderer supplies its own positions and normals; texture coordinates, colours and
  // triangles still come from the mesh.
  const std::vector<Vec3>& positions = r.DrawnPositions() ? *r.DrawnPositions() : m.positions;
  const std::vector<Vec3>& normals = r.DrawnNormals() ? *r.DrawnNormals() : m.normals;
  std::vector<float> data(m.positions.size() * kFloatsPerVertex);
  bool seeThrough = false;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    float* v = &data[i * kFloatsPerVertex];
    const Vec3 p = i < positions.size() ? positions[i] : m.positions[i];
    // Missing attributes get neutral values: a normal pointing up, a zero texture coordinate and
    // opaque white.
    const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.0f);
    const Color c = i < m.colors.size() ? m.colors[i] : Color(1.0f);
    // One vertex with alpha below 1 is enough to make DrawLit use the CUTOUT variant for the whole
    // mesh.
    seeThrough = seeThrough || c.a < 1.0f;
    const float vals[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    std::copy(vals, vals + kFloatsPerVertex, v);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  SetVertexLayout();
  // A new pose or blend shape resends vertices alone; indices and the coarse set are rebuilt for a
  // new owner or a changed index count.
  const bool newTriangles = g.version == 0 || g.indexCount != static_cast<GLsizei>(m.indices.size());
  if (newTriangles) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
  }
  // The element buffer binding belongs to the vertex array, so the array is released before other
  // index buffers are bound.
  glBindVertexArray(0);
  if (newTriangles) {
    // Built from the mesh's rest positions, not the posed ones, so it need not be built again as
    // the pose changes.
    const std::vector<std::uint32_t> coarse = CoarseIndices(m);
    g.coarseIndexCount = static_cast<GLsizei>(coarse.size());
    if (!coarse.empty()) {
      if (!g.coarseVao) {
        glGenVertexArrays(1, &g.coarseVao);
        glGenBuffers(1, &g.coarseIbo);
      }
      // A second vertex array over the same vertex buffer with its own indices. Later vertex
      // uploads reach both without touching this one.
      glBindVertexArray(g.coarseVao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      SetVertexLayout();
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.coarseIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(coarse.size() * sizeof(std::uint32_t)),
                   coarse.data(), GL_STATIC_DRAW);
      glBindVertexArray(0);
    }
  }
  g.version = r.DrawnVersion();
  g.seeThrough = seeThrough;
}

// Compiles a variant the first time it is drawn and leaves it in use, ready for the caller's
// per-object uniforms.
GlShader& GlRenderer::SceneShader(unsigned variant) {
  SceneProgram& p = scenePrograms_[variant];
  if (!p.shader) {
    p.shader = std::make_unique<GlShader>("scene", shaders::SCENE_VS, shaders::SCENE_FS, DefinesOf(variant));
    p.shader->Use();
    // Uniforms stay with their program, so the texture units are set once: 0 for the main texture,
    // 1 for paint, 2 for the shadow map.
    glUniform1i(p.shader->Uniform("uMainTex"), 0);
    glUniform1i(p.shader->Uniform("uPaintTex"), 1);
    glUniform1i(p.shader->Uniform("uShadowMap"), 2);
  }
  GlShader& shader = *p.shader;
  shader.Use();
  // For the same reason the view's values are sent once per program and view: 200 draws through 3
  // variants send them 3 times. DrawScene raises sceneViews_ to mark them out of date.
  if (p.viewValues == sceneViews_) return shader;
  p.viewValues = sceneViews_;
  const SceneView& v = sceneView_;
  glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
  glUniformMatrix4fv(shader.Uniform("uLightViewProj"), 1, GL_FALSE, &v.lightViewProj[0][0]);
  glUniform3f(shader.Uniform("uLightDir"), v.lightDir.x, v.lightDir.y, v.lightDir.z);
  glUniform3f(shader.Uniform("uLightColor"), v.lightColor.x, v.lightColor.y, v.lightColor.z);
  glUniform3f(shader.Uniform("uAmbient"), v.ambient.x, v.ambient.y, v.ambient.z);
  glUniform3f(shader.Uniform("uCameraPos"), v.cameraPos.x, v.cameraPos.y, v.cameraPos.z);
  glUniform1f(shader.Uniform("uRim"), v.rim);
  glUniform1f(shader.Uniform("uShadowWeight"), v.shadowStrength);
  return shader;
}

// Asking for coarse is a wish: a mesh without a coarse set is drawn in full. The count goes to the
// caller's counter, so view and shadow triangles are tallied apart.
void GlRenderer::DrawMesh(const GpuMesh& mesh, long& triangles, bool coarse) {
  const bool useCoarse = coarse && mesh.coarseIndexCount > 0;
  const GLsizei count = useCoarse ? mesh.coarseIndexCount : mesh.indexCount;
  glBindVertexArray(useCoarse ? mesh.coarseVao : mesh.vao);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles += count / 3;
}

// Applies to the vertex array and array buffer bound at the moment, so both must be bound first.
// The attributes start at floats 0, 3, 6 and 8 of a 48 byte stride.
void GlRenderer::SetVertexLayout() {
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
}

// Expects depth_ to be in use with the light's matrix set, as DrawShadowMap leaves it.
void GlRenderer::DrawDepth(const DrawItem& item) {
  glUniformMatrix4fv(depth_.Uniform("uModel"), 1, GL_FALSE, &item.renderer->transform.LocalToWorldMatrix()[0][0]);
  // A heavy closed mesh casts with its coarse triangles; an open one's two sides need every triangle.
  DrawMesh(*item.mesh, shadowTriangles_, !item.material->doubleSided);
}

// Frees the GPU objects but leaves the names in place, so the entry must be dropped afterwards, as
// CollectGarbage does.
void GlRenderer::Release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  if (g.coarseVao) glDeleteVertexArrays(1, &g.coarseVao);
  if (g.coarseIbo) glDeleteBuffers(1, &g.coarseIbo);
}

// Draws one material of one mesh. Blending and depth writes are set by DrawScene for the whole
// queue; culling and winding are set here for each item.
void GlRenderer::DrawLit(const DrawItem& item) {
  const Material& m = *item.material;
  const std::shared_ptr<Texture>& main = m.GetTexture(Material::MAIN_TEX);
  glActiveTexture(GL_TEXTURE0);
  bool seeThrough = item.blended || item.mesh->seeThrough;
  // The call stands left of the || on purpose: the other way round, an item already known to be
  // see-through would skip it and leave its texture unbound.
  if (main) seeThrough = TextureStateFor(main).seeThrough || seeThrough;  // binds it
  const std::shared_ptr<Texture>& paint = m.GetTexture("_PaintTex");
  if (paint) {
    glActiveTexture(GL_TEXTURE1);
    seeThrough = TextureStateFor(paint).seeThrough || seeThrough;
    glActiveTexture(GL_TEXTURE0);
  }
  Color multiply = m.GetColor("_ColorMultiply", Color(1.0f));
  // The property can be a colour or a single number, and the number wins: 0.5 becomes the grey
  // (0.5, 0.5, 0.5) with alpha 1.
  if (m.HasFloat("_ColorMultiply")) multiply = Color(Vec3(m.GetFloat("_ColorMultiply")), 1.0f);
  seeThrough = seeThrough || multiply.a < 1.0f;
  const bool unlit = m.shader == EShader::Unlit;
  const bool shadowed =
      !unlit && item.shadowReaches && sceneView_.shadowStrength > 0.0f && item.renderer->receiveShadows;
  // An opaque textured mesh under soft shadows gives 1 + 16 + 32 = 49. Leaving out bits that are
  // not needed spares their work in the shader.
  const unsigned variant = (main ? TEXTURED : 0u) | (paint ? PAINTED : 0u) | (seeThrough ? CUTOUT : 0u) |
                           (unlit ? UNLIT : 0u) | (shadowed ? SHADOWED : 0u) |
                           (shadowed && quality_.softShadows ? SOFT_SHADOWS : 0u);
  GlShader& shader = SceneShader(variant);

  const Mat4& model = item.renderer->transform.LocalToWorldMatrix();
  glUniformMatrix4fv(shader.Uniform("uModel"), 1, GL_FALSE, &model[0][0]);
  const glm::mat3 linear(model);
  // The inverse transpose keeps normals at right angles to a surface under uneven scale:
  // stretching x by 2 halves a normal's x.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  glUniformMatrix3fv(shader.Uniform("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
  // A mirrored object turns its winding round; open surfaces keep both sides.
  if (m.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // A negative determinant means the transform mirrors, which swaps the winding on screen; without
  // this the culling would remove the visible side.
  glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
  const Color color = m.GetColor(Material::COLOR);
  glUniform4f(shader.Uniform("uColor"), color.r, color.g, color.b, color.a);
  glUniform4f(shader.Uniform("uColorMultiply"), multiply.r, multiply.g, multiply.b, multiply.a);
  glUniform1f(shader.Uniform("uOpacity"), Opacity(m));
  const float metallic = m.GetFloat("_Metallic", 0.0f);
  glUniform1f(shader.Uniform("uMetallic"), metallic);
  // The highlight is a toon band where the gloss term pow(cos, shininess) runs from 0.45 to 0.6; the
  // band is found here as cosines once a draw, so no pixel pays for the power.
  const float shininess = 20.0f + 90.0f * metallic;
  // With metallic 0 the shininess is 20 and the band runs from cosine 0.961 to 0.975; with
  // metallic 1 it is 110 and the band narrows to 0.993 to 0.995.
  glUniform2f(shader.Uniform("uGlossBand"), std::pow(0.45f, 1.0f / shininess), std::pow(0.6f, 1.0f / shininess));
  const Vec2 st = m.GetTextureScale(Material::MAIN_TEX), off = m.GetTextureOffset(Material::MAIN_TEX);
  glUniform4f(shader.Uniform("uMainTexST"), st.x, st.y, off.x, off.y);
  DrawMesh(*item.mesh, triangles_, item.small);
}

// Decides whether the map is redrawn, and before or after the view, by comparing the present
// casters with those recorded at the last draw. It leaves the new list in plannedCasters_ and the
// part to redraw in redrawRegion_ for DrawShadowMap.
GlRenderer::EShadowRedraw GlRenderer::PlanShadowMap(const std::vector<DrawItem>& casters, const Mat4& lightViewProj) {
  // The map is kept while the light's box and every caster's pose and shape stay the same.
  std::vector<CasterState>& state = plannedCasters_;
  state.clear();
  // Entry 0 describes the light's box rather than a caster: its matrix as the model, the map's
  // size as the version and the whole map as the footprint. One comparison of lists then covers
  // box and casters, and caster i sits at i + 1.
  state.push_back({nullptr, lightViewProj, static_cast<std::uint64_t>(shadowSize_), Vec4(-1.0f, -1.0f, 1.0f, 1.0f)});
  for (const DrawItem& item : casters)
    state.push_back({item.renderer, item.renderer->transform.LocalToWorldMatrix(), item.mesh->version,
                     Footprint(item.bounds, lightViewProj)});
  const bool still = shadowValid_ && state == shadowCasters_;
  // Keeps this call's answer for the next one while reading the last, which tells a first move
  // from one that goes on.
  const bool wasStill = std::exchange(shadowCastersStill_, still);
  if (still) return EShadowRedraw::None;
  // Casters that keep moving (a breathing patient) and a light box that drifts with the camera are
  // drawn again only every few frames, the map read with the box it was drawn with meanwhile; the
  // first move after stillness shows at once.
  const bool boxKept = shadowValid_ && state.front().version == shadowCasters_.front().version &&
                       NearlySame(state.front().model, shadowCasters_.front().model);
  // With an interval of 3 and a map drawn in frame 10, frames 11 and 12 keep it and frame 13 draws
  // again. shadowCasters_ still describes the drawn map meanwhile, so no movement is lost.
  if (boxKept && !wasStill && frame_ - shadowDrawnFrame_ < quality_.shadowInterval) return EShadowRedraw::None;
  // Under the same box, only the part of the map where casters changed is drawn again: where each
  // one that moved, changed shape, came or went lies now and lay when the map was drawn.
  redrawRegion_ = state.front().footprint;
  // Needs the very same box, not a nearly equal one: depths kept from another box would not line
  // up with the newly drawn part.
  if (shadowValid_ && state.front() == shadowCasters_.front()) {
    std::unordered_map<const Renderer*, const CasterState*> drawn;
    // Starts at 1 to pass over the light's box.
    for (size_t i = 1; i < shadowCasters_.size(); ++i) drawn[shadowCasters_[i].renderer] = &shadowCasters_[i];
    std::optional<Vec4> changed;
    auto add = [&](const Vec4& footprint) { changed = changed ? Union(*changed, footprint) : footprint; };
    for (size_t i = 1; i < state.size(); ++i) {
      const auto it = drawn.find(state[i].renderer);
      if (it == drawn.end() || !(*it->second == state[i])) {
        add(state[i].footprint);
        // The old place counts too, or the shadow the caster left behind would stay in the map.
        if (it != drawn.end()) add(it->second->footprint);
      }
      // Casters met again are struck off, so what remains after the loop are those that have gone.
      if (it != drawn.end()) drawn.erase(it);
    }
    for (const auto& [renderer, gone] : drawn) add(gone->footprint);
    // The same casters listed in another order change nothing by this count; the region then stays
    // the whole map.
    if (changed) redrawRegion_ = *changed;
  }
  // A map drawn after the view is read from the next frame on, so the rasteriser need not finish it
  // before the view is shaded (a software one would stall the frame for it); a missing map, or one
  // whose box jumped away, is drawn first.
  return boxKept ? EShadowRedraw::AfterView : EShadowRedraw::BeforeView;
}

// Draws what PlanShadowMap has just planned, so it needs that call first and the same list of
// casters. It changes the framebuffer, viewport and culling, and restores them at the end.
void GlRenderer::DrawShadowMap(const std::vector<DrawItem>& casters) {
  shadowCasters_ = plannedCasters_;
  shadowValid_ = true;
  shadowDrawnFrame_ = frame_;
  // Kept beside the map because the shader must look depths up with the matrix they were drawn
  // with, even in later frames when the light's box has drifted.
  lightViewProj_ = shadowCasters_.front().model;
  ++shadowPasses_;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // A part of the map is cleared and drawn by the casters over it alone, a texel of margin round it.
  const Vec4& region = redrawRegion_;
  const float size = static_cast<float>(shadowSize_);
  // Turns -1..1 into texels: on a map of 2048, a left edge at -0.5 is texel 512, or 511 with the
  // margin. The clamps keep the region on the map.
  const int x0 = std::max(0, static_cast<int>(std::floor((region.x * 0.5f + 0.5f) * size)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor((region.y * 0.5f + 0.5f) * size)) - 1);
  const int x1 = std::min(shadowSize_, static_cast<int>(std::ceil((region.z * 0.5f + 0.5f) * size)) + 1);
  const int y1 = std::min(shadowSize_, static_cast<int>(std::ceil((region.w * 0.5f + 0.5f) * size)) + 1);
  // A region of half the map or more is not worth confining, so the whole map is cleared and all
  // the casters are drawn.
  const bool part = (x1 - x0) * (y1 - y0) < shadowSize_ * shadowSize_ / 2;
  if (part) {
    glEnable(GL_SCISSOR_TEST);
    // A region off the map can put x1 below x0, and glScissor rejects negative sizes.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
  // The scissor confines this clear as well, so depths outside the region survive.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Closed casters leave their lit faces out: half the depth fill, and no self-shadowing specks.
  glCullFace(GL_FRONT);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE, &lightViewProj_[0][0]);
  for (size_t i = 0; i < casters.size(); ++i) {
    const DrawItem& item = casters[i];
    // The + 1 steps over the light's box in entry 0. Unchanged casters that overlap the region are
    // drawn too, since the clear has erased their part of it.
    if (part && !Overlap(shadowCasters_[i + 1].footprint, region)) continue;
    if (item.material->doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glFrontFace(glm::determinant(glm::mat3(item.renderer->transform.LocalToWorldMatrix())) < 0.0f ? GL_CCW : GL_CW);
    DrawDepth(item);
  }
  if (part) glDisable(GL_SCISSOR_TEST);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // Returns to the target that was being drawn, which can be a texture from BeginTarget rather
  // than the screen.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, drawWidth_, drawHeight_);
}

// Draws one view of the world into the current target. The steps depend on each other: candidates
// give the lowest receiver, that decides the casters, the casters decide the shadow map, and the
// map's own box goes into the shader's view values.
void GlRenderer::DrawScene(World& world, const RenderView& view) {
  const RenderSettings& settings = world.Service<RenderSettings>();
  const Light* sun = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->IsActiveAndEnabled() && l->type == ELightType::Directional) {
      sun = l;
      break;
    }
  // Points from the surface towards the light, hence the minus. Without a directional light a
  // fixed direction still shades the scene, but no shadows are drawn.
  const Vec3 lightDir = sun ? -sun->transform.Forward() : glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
  const Color lightColor = sun ? sun->color * sun->intensity : Color(1.0f);
  const bool shadows = view.shadows && sun && sun->castShadows && settings.shadowDistance > 0.0f;

  // The shadow box: orthographic, around the part of the view within the shadow distance.
  const float radius = settings.shadowDistance * 0.5f;
  // Half the shadow distance ahead of the camera: for a distance of 40 the radius is 20, and the
  // square round the focus reaches from the camera to the full 40 in front.
  const Vec3 focus = view.position + view.forward * radius;
  // The up vector must not be parallel to the light's direction, or the view matrix would
  // collapse; a nearly vertical light takes z instead of y.
  const Mat4 lightView = glm::lookAtLH(focus + lightDir * radius * 2.0f, focus,
                                       std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
  const Vec4 side = ShadowSide(view, lightView, radius, settings.shadowDistance);
  // The light's eye stands two radii from the focus and sees four deep, so the box takes in two
  // radii on either side of the focus along the light.
  const Mat4 lightProj = glm::orthoLH_NO(side.x, side.y, side.z, side.w, 0.01f, radius * 4.0f);
  const Mat4 lightViewProj = lightProj * lightView;
  const Frustum seen(view.projection * view.view), lit(lightViewProj);

  // What the view sees, and what may cast a shadow into it.
  struct Candidate {
    Renderer* renderer;
    Bounds bounds;
    bool visible;
  };
  std::vector<Candidate> candidates;
  // Left at the largest float when no visible surface takes shadows; reach then clamps to 0.
  float lowestReceiver = std::numeric_limits<float>::max();
  for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
    // The mask has one bit per layer: layer 3 is drawn when bit 8 is set.
    if (!r->IsActiveAndEnabled() || !(view.cullingMask & (1u << r->gameObject.layer))) continue;
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) continue;
    const Bounds bounds = CullingBounds(*r);
    const bool visible = seen.Sees(bounds);
    // A renderer out of view is kept only as a possible caster inside the light's box; the second
    // loop tests whether its shadow can reach the view.
    if (!visible && !(shadows && r->castShadows && lit.Sees(bounds))) continue;
    candidates.push_back({r, bounds, visible});
    if (visible && r->receiveShadows) lowestReceiver = std::min(lowestReceiver, bounds.Min().y);
  }
  // A shadow runs from its caster away from the light until the lowest surface in view that takes
  // shadows (for a light from above); a caster out of view whose shadow cannot reach the view is left
  // out of the map.
  auto reach = [&](const Bounds& b) {
    const float across = radius * 4.0f;
    // A light near the horizon or below would make the division explode, so the shadow is taken to
    // run the full depth of the box.
    if (lightDir.y < 0.05f) return across;
    // A caster with its top at 3 above a lowest surface at 0, under a light with lightDir.y of
    // 0.5, throws its shadow 6 units along the light.
    return std::clamp((b.Max().y - lowestReceiver) / lightDir.y, 0.0f, across);
  };

  std::vector<DrawItem> opaque, transparent, casters;
  for (const Candidate& c : candidates) {
    Renderer* r = c.renderer;
    const bool visible = c.visible;
    const bool casts = shadows && r->castShadows && lit.Sees(c.bounds) &&
                       (visible || seen.Sees(ShadowVolume(c.bounds, lightDir, reach(c.bounds))));
    if (!visible && !casts) continue;
    // Reached after culling, so a mesh that is neither seen nor casting is not uploaded, however
    // often its pose changes.
    GpuMesh* g = MeshFor(*r);
    if (!g) continue;
    const Bounds& shape = r->WorldBounds();
    const float depth = glm::dot(shape.center - view.position, view.forward);
    // A heavy mesh that spans under a fifth of the view's height (from its centre, in a perspective
    // view) looks the same with its coarse triangles: its outline moves by well under a pixel.
    const bool small = view.projection[2][3] != 0.0f && depth > 0.0f &&
                       glm::length(shape.extents) * view.projection[1][1] < SMALL_SPAN * depth;
    bool castsOnce = casts;
    // A renderer without materials still goes round once, with the default material standing in
    // for the empty slot.
    for (int s = 0; s < std::max(1, r->MaterialCount()); ++s) {
      static const Material kDefault;
      const Material* m = r->SharedMaterial(s) ? r->SharedMaterial(s).get() : &kDefault;
      const bool clear = IsTransparent(*m);
      // Each material slot draws the whole mesh as its own item, so one renderer can be in both
      // queues.
      if (visible) (clear ? transparent : opaque).push_back({r, m, g, c.bounds, depth, clear, small});
      // One depth draw per caster: its materials share the mesh.
      if (castsOnce && !clear) {
        casters.push_back({r, m, g, c.bounds, depth, false});
        castsOnce = false;
      }
    }
  }
  // Near to far within a queue: what is hidden fails the depth test before it is shaded.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return a.depth < b.depth;
  });
  // Far to near, because blending needs what lies behind to be drawn already. The sort is stable,
  // so slots of one mesh, equal in depth, keep their order.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return a.depth > b.depth;
  });

  const EShadowRedraw redraw = shadows ? PlanShadowMap(casters, lightViewProj) : EShadowRedraw::None;
  if (redraw == EShadowRedraw::BeforeView) DrawShadowMap(casters);
  if (shadows) {
    // A surface wholly outside the box the map was drawn for, or out of every caster's reach, can
    // have no shadow on it, and skips the lookup.
    const Frustum mapped(lightViewProj_);
    std::vector<Bounds> reached;
    reached.reserve(casters.size());
    // The same swept boxes that chose the casters, so the two tests agree on how far a shadow
    // runs.
    for (const DrawItem& c : casters) reached.push_back(ShadowVolume(c.bounds, lightDir, reach(c.bounds)));
    for (std::vector<DrawItem>* items : {&opaque, &transparent})
      for (DrawItem& item : *items)
        item.shadowReaches =
            mapped.Sees(item.bounds) &&
            std::any_of(reached.begin(), reached.end(), [&](const Bounds& v) { return v.Intersects(item.bounds); });
  }

  // Tells the programs that their view values are stale. The view takes lightViewProj_, the matrix
  // of the map as drawn, and not this frame's lightViewProj, which differs while an older map is
  // still in use.
  ++sceneViews_;
  sceneView_ = SceneView{view.projection * view.view,
                         lightViewProj_,
                         lightDir,
                         Vec3(lightColor.r, lightColor.g, lightColor.b),
                         Vec3(settings.ambientColor.r, settings.ambientColor.g, settings.ambientColor.b),
                         view.position,
                         settings.rimStrength,
                         shadows && sun ? sun->shadowStrength : 0.0f};
  // Unit 2 is where the scene shader looks for the map. Unit 0 is made active again because
  // texture binds go to the active unit.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes wind clockwise seen from the front; a double-sided material shows its back too, lit
  // with a flipped normal.
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const DrawItem& item : opaque) DrawLit(item);
  glEnable(GL_BLEND);
  // Alpha is blended apart from colour so that it adds up as coverage: 0.5 over an opaque 1 stays
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not cut
  // away what is drawn after them.
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : transparent) DrawLit(item);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  DrawParticles(world, view);
  // Has to be on again before the shadow map is drawn, since the clear there obeys the depth mask.
  glDepthMask(GL_TRUE);
  if (redraw == EShadowRedraw::AfterView) DrawShadowMap(casters);
  glBindVertexArray(0);
  // Comes last because the queues above hold pointers into the mesh cache, which this can erase
  // from.
  CollectGarbage();
}

// Draws each system as one batch of quads that face the camera. It relies on DrawScene having
// blending on, depth writes off and culling off.
void GlRenderer::DrawParticles(World& world, const RenderView& view) {
  const Mat4 inverseView = glm::inverse(view.view);
  // The first two columns of the inverse view are the camera's right and up in world space; quads
  // spanned by them face the view.
  const Vec3 right = Vec3(inverseView[0]), up = Vec3(inverseView[1]);
  std::vector<QuadVertex> verts;
  const Mat4 viewProj = view.projection * view.view;
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->IsActiveAndEnabled() || ps->Particles().empty() || !(view.cullingMask & (1u << ps->gameObject.layer)))
      continue;
    verts.clear();
    const Mat4& local = ps->transform.LocalToWorldMatrix();
    for (const Particle& p : ps->Particles()) {
      // World-space particles already have their final position; others follow the system's
      // transform, which moves them but does not scale their size.
      const Vec3 c = ps->worldSpace ? p.position : Vec3(local * Vec4(p.position, 1.0f));
      const float half = ps->ParticleSize(p) * 0.5f;
      const float a = p.rotation * DEG2RAD;
      // Turns the two half-axes within the view plane; at 90 degrees rx points up and ry points
      // left.
      const Vec3 rx = (right * std::cos(a) + up * std::sin(a)) * half;
      const Vec3 ry = (up * std::cos(a) - right * std::sin(a)) * half;
      const Color col = ps->ParticleColor(p);
      const Vec3 corners[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
      const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Two triangles that share the diagonal from corner 0 to corner 2.
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int i : order)
        verts.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, col.r, col.g, col.b, col.a});
    }
    quad_.Use();
    glUniformMatrix4fv(quad_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform1f(quad_.Uniform("uAlphaOnly"), 0.0f);
    glUniform1i(quad_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Called for its binding to unit 0. A system without a texture gets the soft round dot rather
    // than plain white squares.
    TextureFor(ps->texture ? ps->texture : dot_);
    if (ps->blend == EParticleBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
  }
  // Undoes an additive system's blend function for whatever is drawn next.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The vertices are triangles in pixels, with the origin at the bottom left and y upward. They are
// laid out for the frame's size, even inside BeginTarget, and the depth test stays off afterwards.
void GlRenderer::DrawScreenQuads(const std::vector<QuadVertex>& vertices, const Texture* texture, bool alphaOnly) {
  if (vertices.empty()) return;
  const Mat4 ortho = glm::orthoLH_NO(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  DrawQuads(vertices, texture, alphaOnly, ortho);
}

void GlRenderer::DrawWorldQuads(const std::vector<QuadVertex>& vertices, const Texture* texture, bool alphaOnly,
                                const Mat4& viewProj) {
  if (vertices.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // World quads are hidden by nearer surfaces but do not hide anything themselves. The mask is set
  // back after the draw because depth clears depend on it.
  glDepthMask(GL_FALSE);
  DrawQuads(vertices, texture, alphaOnly, viewProj);
  glDepthMask(GL_TRUE);
}

// Shared by screen and world quads; the caller has already chosen the depth state. Blending is
// left on and culling off.
void GlRenderer::DrawQuads(const std::vector<QuadVertex>& vertices, const Texture* texture, bool alphaOnly,
                           const Mat4& viewProj) {
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  quad_.Use();
  glUniformMatrix4fv(quad_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform1f(quad_.Uniform("uAlphaOnly"), alphaOnly ? 1.0f : 0.0f);
  glUniform1i(quad_.Uniform("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  TextureFor(texture);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  ++drawCalls_;
}

// Reads whichever framebuffer is bound for reading. OpenGL refuses to read a multisampled one this
// way, so the scene has to be finished first when samples are in use.
std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
  std::vector<std::uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  std::vector<std::uint8_t> flipped(rows.size());
  const size_t stride = static_cast<size_t>(width_) * 4;
  // OpenGL returns the bottom row first; the copy puts the top row first. With a height of 480,
  // output row 0 comes from row 479.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&rows[static_cast<size_t>(height_ - 1 - y) * stride], stride,
                &flipped[static_cast<size_t>(y) * stride]);
  // Drawing can leave other values in alpha, and the picture is meant to be opaque.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}

// Looks through the caches in frames whose number divides by 60, so an object idle for more than
// 120 frames can linger for up to about 60 more. One that is needed again is simply uploaded anew.
void GlRenderer::CollectGarbage() {
  if (frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > 120) {
      Release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // Freed when the texture is gone, however long ago it was last drawn into; a live texture keeps
  // its framebuffer.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.source.expired()) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture whose pixels were freed is exempt, since this is the last copy of its image.
    const bool unused = frame_ - it->second.lastUsed > 120 && !it->second.onlyCopy;
    // Entries made from a bare pointer are not tracked and have no owner to expire, so disuse
    // alone removes them.
    if ((it->second.tracked && it->second.source.expired()) || unused) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
