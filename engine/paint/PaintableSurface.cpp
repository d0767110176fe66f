/*
 * Lets world-space spheres paint on a mesh by changing the texels its UVs cover. Build rasterizes
 * the triangles in UV space, stores an object-space position for each covered texel and sorts the
 * texels into a uniform grid. Stamp uses that grid to visit only the cells near a sphere, while
 * WriteTexel keeps the solid counts in step with the pixels. Enabled surfaces list themselves in a
 * registry shared through the world, which SpherePainter walks each frame. Build has to run before
 * anything that touches the texture.
 */
#include "engine/paint/PaintableSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Surfaces that are enabled, so painters need not search the scene.
class PaintRegistry : public Subsystem {
 public:
  explicit PaintRegistry(World&) {}
  // Plain pointers, not owned: OnEnable adds a surface and OnDisable takes it out.
  std::vector<PaintableSurface*> surfaces;
};

// Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128 and already counts as solid.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void PaintableSurface::Awake() { Build(); }

void PaintableSurface::OnEnable() { GetWorld().Service<PaintRegistry>().surfaces.push_back(this); }

void PaintableSurface::OnDisable() { std::erase(GetWorld().Service<PaintRegistry>().surfaces, this); }

void PaintableSurface::Build() {
  // A fresh texture replaces the old one, so building again drops the paint applied so far.
  texture_ = std::make_shared<Texture>(textureWidth, textureHeight, initialColor);
  texture_->name = gameObject.name + materialProperty;
  texels_.clear();
  const Renderer* renderer = gameObject.GetComponent<Renderer>();
  const Mesh* mesh = renderer ? renderer->DrawnMesh() : nullptr;
  // Set before the mesh is checked, so a renderer whose mesh lacks matching UVs still gets the
  // initial colour. Such a surface has no texels, and Stamp returns 0 for it.
  if (renderer) const_cast<Renderer*>(renderer)->GetMaterial().SetTexture(materialProperty, texture_);
  if (!mesh || mesh->uvs.size() != mesh->positions.size()) {
    solid_ = RecountSolid();
    return;
  }

  std::vector<std::uint8_t> taken(static_cast<size_t>(textureWidth) * textureHeight, 0);
  const float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const std::uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
    const Vec2 a = mesh->uvs[i0] * Vec2(w, h), b = mesh->uvs[i1] * Vec2(w, h), c = mesh->uvs[i2] * Vec2(w, h);
    // Twice the signed area in texels. Dividing the weights below by it cancels the sign, so
    // mirrored UV triangles work too; a triangle without area would divide by zero and is skipped.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(area) < 1e-12f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(textureWidth - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(textureHeight - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
        const float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
        const float wc = 1.0f - wa - wb;
        // The small negative tolerance keeps a texel centre on an edge shared by two triangles
        // from being rejected by both through rounding.
        if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
        const std::uint32_t pixel = static_cast<std::uint32_t>(y * textureWidth + x);
        // A texel holds one position: where UVs overlap or triangles share an edge, the first
        // triangle wins.
        if (taken[pixel]) continue;
        taken[pixel] = 1;
        texels_.push_back({mesh->positions[i0] * wa + mesh->positions[i1] * wb + mesh->positions[i2] * wc, pixel});
      }
  }

  bounds_ = mesh->bounds;
  bounds_.Expand(1e-4f);
  const int cells = grid_ * grid_ * grid_;
  std::vector<int> cellOf(texels_.size());
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  for (size_t i = 0; i < texels_.size(); ++i) {
    const Vec3 p = texels_[i].position;
    // x runs fastest, then y, then z. Stamp computes its cell index in the same order, so the two
    // must change together.
    cellOf[i] = (CellOf(p, 2) * grid_ + CellOf(p, 1)) * grid_ + CellOf(p, 0);
    ++cellStart_[static_cast<size_t>(cellOf[i]) + 1];
  }
  // Counts were stored one slot late, so the running sum turns them into start offsets: cells
  // holding 2, 0 and 3 texels give 0, 2, 2, 5. The extra last entry closes the final cell.
  for (int c = 0; c < cells; ++c) cellStart_[static_cast<size_t>(c) + 1] += cellStart_[static_cast<size_t>(c)];
  std::vector<Texel> sorted(texels_.size());
  std::vector<std::uint32_t> fillAt(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < texels_.size(); ++i) sorted[fillAt[static_cast<size_t>(cellOf[i])]++] = texels_[i];
  texels_ = std::move(sorted);
  if (initialPattern) FillBy(initialPattern);
  else solid_ = RecountSolid();
}

int PaintableSurface::CellOf(Vec3 p, int axis) const {
  const float lo = bounds_.Min()[axis], size = bounds_.Size()[axis];
  const int c = size > 0.0f ? static_cast<int>((p[axis] - lo) / size * static_cast<float>(grid_)) : 0;
  // Points outside the bounds go to the border cells, so Stamp can pass the corners of a sphere
  // that reaches past the mesh.
  return std::clamp(c, 0, grid_ - 1);
}

float PaintableSurface::SolidFraction(int channel) const {
  return texels_.empty() ? 0.0f : static_cast<float>(SolidCount(channel)) / static_cast<float>(texels_.size());
}

std::array<int, 4> PaintableSurface::RecountSolid() const {
  std::array<int, 4> n{};
  for (const Texel& t : texels_) {
    const std::uint8_t* px = &texture_->pixels[t.pixel * 4u];
    for (int c = 0; c < 4; ++c) n[static_cast<size_t>(c)] += px[c] > 127;
  }
  return n;
}

std::vector<Vec3> PaintableSurface::SolidPositions(int channel) const {
  std::vector<Vec3> out;
  for (const Texel& t : texels_)
    if (texture_->pixels[t.pixel * 4u + static_cast<std::uint32_t>(channel)] > 127) out.push_back(t.position);
  return out;
}

void PaintableSurface::WriteTexel(std::uint32_t pixel, const std::uint8_t next[4]) {
  std::uint8_t* px = &texture_->pixels[pixel * 4u];
  for (int c = 0; c < 4; ++c) {
    // Needs the old byte, so it comes before the overwrite: going from 200 to 100 adds -1, and
    // staying on one side of 127 adds 0.
    solid_[static_cast<size_t>(c)] += (next[c] > 127) - (px[c] > 127);
    px[c] = next[c];
  }
  changed_ = true;
}

int PaintableSurface::Stamp(Vec3 worldCenter, float radius, Color color, float opacity, EPaintMode mode,
                            Vec4 channelMask) {
  if (texels_.empty() || radius <= 0.0f || opacity <= 0.0f) return 0;
  const Mat4& toWorld = transform.LocalToWorldMatrix();
  const Mat4 toLocal = glm::inverse(toWorld);
  // The object-space box around the sphere only picks candidate cells; the distance test below
  // decides which texels are hit.
  const Bounds reach = Bounds{worldCenter, Vec3(radius)}.Transformed(toLocal);
  if (!reach.Intersects(bounds_)) return 0;
  const glm::mat3 linear(toWorld);
  const Vec3 localCenter = Vec3(toLocal * Vec4(worldCenter, 1.0f));
  const float r2 = radius * radius;
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = CellOf(reach.Min(), a);
    hi[a] = CellOf(reach.Max(), a);
  }
  const float k = std::clamp(opacity, 0.0f, 1.0f);
  int changed = 0;
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int x = lo[0]; x <= hi[0]; ++x) {
        const int cell = (z * grid_ + y) * grid_ + x;
        for (std::uint32_t i = cellStart_[static_cast<size_t>(cell)]; i < cellStart_[static_cast<size_t>(cell) + 1];
             ++i) {
          const Texel& t = texels_[i];
          // The offset goes back to world space before it is measured, so the brush stays round in
          // the world even on an unevenly scaled object. Translation drops out of a difference,
          // hence the 3x3 part.
          const Vec3 d = linear * (t.position - localCenter);
          if (glm::dot(d, d) > r2) continue;
          const std::uint8_t* px = &texture_->pixels[t.pixel * 4u];
          std::uint8_t next[4];
          for (int c = 0; c < 4; ++c) {
            const float v = static_cast<float>(px[c]) / 255.0f;
            const float target = mode == EPaintMode::Paint ? color[c] : 0.0f;
            // Opacity and mask scale the step towards the target: painting 1 over 0 at opacity 0.5
            // stores 128, and a mask of 0 leaves the channel as it was.
            next[c] = ToByte(v + (target - v) * k * channelMask[c]);
          }
          // Texels already at their target are neither written nor counted, so a resting brush
          // reports 0.
          if (std::equal(next, next + 4, px)) continue;
          WriteTexel(t.pixel, next);
          ++changed;
        }
      }
  return changed;
}

void PaintableSurface::Fill(Color color) {
  texture_->Fill(color);
  solid_ = RecountSolid();
}

void PaintableSurface::FillBy(const std::function<Color(Vec3 objectPosition)>& colorAt) {
  for (const Texel& t : texels_) {
    const Color c = colorAt(t.position);
    std::uint8_t* px = &texture_->pixels[t.pixel * 4u];
    for (int k = 0; k < 4; ++k) px[k] = ToByte(c[k]);
  }
  solid_ = RecountSolid();
  changed_ = true;
}

void PaintableSurface::LateUpdate() {
  if (!changed_) return;
  // However many stamps landed since the last call, the texture is marked once.
  texture_->MarkChanged();
  changed_ = false;
}

void SpherePainter::LateUpdate() {
  lastChanged_ = 0;
  const Vec3 center = transform.Position();
  // A surface whose LateUpdate already ran this frame keeps its changed flag and marks its texture
  // on the next one.
  for (PaintableSurface* s : GetWorld().Service<PaintRegistry>().surfaces)
    lastChanged_ += s->Stamp(center, radius, color, opacity, mode, channelMask);
}

}  // namespace engine
